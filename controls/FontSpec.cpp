/*
 * Builds a LOGFONTA from a FontSpec and reads the screen's vertical dpi, which serves to scale
 * points to pixels.
 */
#include "controls/FontSpec.h"

#include <cstring>

namespace note {

LOGFONTA FontSpecToLogFont(const FontSpec& fontSpec, int dpiY) {
    LOGFONTA lf{};
    lf.lfEscapement = fontSpec.Angle;
    lf.lfOrientation = fontSpec.Angle;
    lf.lfWeight = fontSpec.Bold ? FW_BOLD : 0;
    lf.lfItalic = fontSpec.Italic ? 1 : 0;
    lf.lfUnderline = fontSpec.Underline ? 1 : 0;
    lf.lfStrikeOut = fontSpec.StrikeOut ? 1 : 0;
    lf.lfHeight = -MulDiv(fontSpec.Size < 0 ? 0 : fontSpec.Size, dpiY, 72);
    // A name of 32 bytes or more is replaced whole, not cut, leaving room for the terminating null
    // copied below.
    const std::string& face = fontSpec.FaceName.size() < LF_FACESIZE ? fontSpec.FaceName : std::string("宋体");
    std::memcpy(lf.lfFaceName, face.c_str(), face.size() + 1);
    return lf;
}

int ScreenDpiY() {
    WindowDc screen(nullptr);
    return GetDeviceCaps(screen.Get(), LOGPIXELSY);
}

}  // namespace note
