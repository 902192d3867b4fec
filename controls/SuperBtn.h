#pragma once
// A push button that paints itself in colours of its own and lights up under the mouse.
#include <memory>
#include <string>

#include "controls/Control.h"
#include "controls/GdiObject.h"
#include "controls/StoredFont.h"

namespace note {

struct SuperBtnImage {
    Bytes Data;
    COLORREF Transparent = 0xFF000000;  // 0xFF000000: the colour of the top-left pixel
};

struct SuperBtnSettings {
    int ButtonStyle = 0;  // 0 flat, 1 standard 3-D, 2 flat with rounded plate
    bool DrawBorder = true;
    bool FlatFocus = false;
    int PressShift = 0;  // 0: one right and one down, 1: two down
    std::string Caption;
    Bytes Font;
    bool SystemColors = false;
    COLORREF NormalTextColor = 0;
    COLORREF NormalBackColor = 0xFF000000;
    COLORREF HotTextColor = 0;
    COLORREF HotBackColor = 0xFF000000;
    COLORREF FocusTextColor = 0;
    COLORREF FocusBackColor = 0xFF000000;
    SuperBtnImage NormalImage;
    SuperBtnImage HotImage;
    SuperBtnImage DisabledImage;
    int ImageAlign = 0;
    bool CheckBox = false;
    bool CheckState = false;
    bool DefaultButton = false;
    bool BuiltinSound = false;
    Bytes HoverSound;
    Bytes ClickSound;
    std::string TooltipText;
};

}  // namespace note
