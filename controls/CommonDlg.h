#pragma once
// Holder of a standard dialog's settings and results; never shown. Used here in font mode.
#include <memory>
#include <string>

#include "controls/Control.h"

namespace note {

struct CommonDlgSettings {
    int DialogType = 0;  // 2 is the font dialog
    COLORREF Color = 0;
    bool Bold = false;
    bool Italic = false;
    bool StrikeOut = false;
    bool Underline = false;
    std::string FaceName;
    int Size = 0;  // points
};

}  // namespace note
