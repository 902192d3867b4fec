#pragma once
// A standard group box that paints its caption in its own colours and reflects its children.
#include <memory>
#include <string>

#include "controls/Colors.h"
#include "controls/Control.h"
#include "controls/StoredFont.h"

namespace note {

struct GroupBoxSettings {
    std::string Caption;
    int CaptionAlign = 0;  // 0 left, 1 centre, 2 right
    COLORREF TextColor = 0;
    COLORREF BackColor = kSystemButtonFace;
    Bytes Font;
};

}  // namespace note
