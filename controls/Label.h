#pragma once
// A passive, self-painted rectangle with an optional caption.
#include <array>
#include <memory>
#include <string>

#include "controls/Colors.h"
#include "controls/Control.h"
#include "controls/GdiObject.h"
#include "controls/StoredFont.h"

namespace note {

struct LabelSettings {
    std::string Caption;
    int TextEffect = 0;  // 0 none, 1 engraved, 2 embossed, 3 shadow
    int Border = 0;      // 0 none .. 5 single line, 6 gradient frame
    int FrameWidth = 5;
    std::array<COLORREF, 3> FrameColors{kSystemButtonFace, kSystemButtonFace, kSystemButtonFace};
    Bytes Font;
    COLORREF TextColor = 0;
    COLORREF BackColor = kSystemButtonFace;
    Bytes Picture;
    int PictureMode = 0;   // 0 top-left, 1 tiled, 2 centred
    int GradientMode = 0;  // 0 none, 1 to 8
    std::array<COLORREF, 3> GradientColors{kSystemButtonFace, kSystemButtonFace, kSystemButtonFace};
    int HAlign = 0;  // 0 left, 1 centre, 2 right
    int VAlign = 0;  // 0 top, 1 centre, 2 bottom
    bool WordWrap = false;
};

}  // namespace note
