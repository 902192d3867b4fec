#pragma once
// A font as handlers hand it to a text box: angle, four flags, size in points and face name.
#include <windows.h>

#include <string>

#include "controls/font/StoredFont.h"

namespace note {

struct FontSpec {
    int Angle = 0;  // tenths of a degree, for both escapement and orientation
    int Bold = 0;
    int Italic = 0;
    int StrikeOut = 0;
    int Underline = 0;
    int Size = 9;  // points
    std::string FaceName = "宋体";
};

// The LOGFONTA record a FontSpec stands for at the given vertical resolution.
LOGFONTA FontSpecToLogFont(const FontSpec& fontSpec, int dpiY);

// Vertical resolution of the whole screen, taken afresh on each call.
int ScreenDpiY();

}  // namespace note
