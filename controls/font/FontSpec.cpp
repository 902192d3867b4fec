#include "controls/font/FontSpec.h"

#include "controls/font/LogFont.h"

namespace note {

LOGFONTA FontSpecToLogFont(const FontSpec& fontSpec, int dpiY) {
    LogFontFields fields;
    fields.Height = -MulDiv(fontSpec.Size < 0 ? 0 : fontSpec.Size, dpiY, 72);
    fields.Weight = fontSpec.Bold ? FW_BOLD : 0;
    fields.Angle = fontSpec.Angle;
    fields.Italic = fontSpec.Italic != 0;
    fields.Underline = fontSpec.Underline != 0;
    fields.StrikeOut = fontSpec.StrikeOut != 0;
    return MakeLogFont(fields, fontSpec.FaceName, FaceNameRule::WholeOrSongTi);
}

int ScreenDpiY() {
    WindowDc screen(nullptr);
    return GetDeviceCaps(screen.Get(), LOGPIXELSY);
}

}  // namespace note
