#include "controls/FontSpec.h"

#include <cstring>

namespace note {

LOGFONTA FontSpecToLogFont(const FontSpec& spec, int dpiY) {
    LOGFONTA lf{};
    lf.lfEscapement = spec.Angle;
    lf.lfOrientation = spec.Angle;
    lf.lfWeight = spec.Bold ? FW_BOLD : 0;
    lf.lfItalic = spec.Italic ? 1 : 0;
    lf.lfUnderline = spec.Underline ? 1 : 0;
    lf.lfStrikeOut = spec.StrikeOut ? 1 : 0;
    lf.lfHeight = -MulDiv(spec.Size < 0 ? 0 : spec.Size, dpiY, 72);
    const std::string& face = spec.FaceName.size() < LF_FACESIZE ? spec.FaceName : std::string("宋体");
    std::memcpy(lf.lfFaceName, face.c_str(), face.size() + 1);
    return lf;
}

int ScreenDpiY() {
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

}  // namespace note
