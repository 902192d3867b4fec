#include "controls/CommonDlg.h"

#include <commdlg.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "controls/ChildWindow.h"
#include "controls/font/FontSpec.h"
#include "controls/font/LogFont.h"
#include "win/SystemLibrary.h"

namespace note {

LOGFONTA FontDialogStart(const CommonDlgSettings& s, int dpiY) {
    LogFontFields fields;
    // A negative height asks for character height without internal leading: 12 points at 96 dpi
    // give -16. Zero leaves the size to the font mapper.
    fields.Height = s.Size != 0 ? -MulDiv(s.Size, dpiY, 72) : 0;
    fields.Weight = s.Bold ? FW_BOLD : 0;
    fields.Italic = s.Italic;
    fields.Underline = s.Underline;
    fields.StrikeOut = s.StrikeOut;
    // The dialog never hands back a name over 31 bytes; a longer one set by a handler keeps the
    // whole characters that fit.
    return MakeLogFont(fields, s.FaceName, FaceNameRule::CutAtCharacter);
}

void TakeFontChoice(const LOGFONTA& chosen, COLORREF color, int dpiY, CommonDlgSettings& s) {
    // Weights from 700 up count as bold, so a semi-bold 600 comes back as not bold.
    s.Bold = chosen.lfWeight >= FW_BOLD;
    s.Italic = chosen.lfItalic != 0;
    s.StrikeOut = chosen.lfStrikeOut != 0;
    s.Underline = chosen.lfUnderline != 0;
    s.FaceName.assign(chosen.lfFaceName, strnlen(chosen.lfFaceName, LF_FACESIZE));
    // Undoes the starting conversion, so a height of -16 at 96 dpi is 12 points again; the sign is
    // dropped first.
    s.Size = MulDiv(std::labs(chosen.lfHeight), 72, dpiY);
    s.Color = color;
}

HWND DialogOwner() {
    HWND active = GetActiveWindow();
    if (!active) return nullptr;
    HWND top = GetAncestor(active, GA_ROOT);
    return top ? GetLastActivePopup(top) : nullptr;
}

std::unique_ptr<CommonDlg> CommonDlg::Create(const ControlPlace& place, const CommonDlgSettings& settings) {
    std::unique_ptr<CommonDlg> holder(new CommonDlg(settings));
    holder->SetDialogType(settings.DialogType);
    holder->settings_.Size = std::max(settings.Size, 0);
    // A window of its own only so the holder sits among the window's controls like any other;
    // it is never shown and takes no input.
    HWND hwnd = CreateChildWindow("STATIC", "", WS_CHILD | WS_DISABLED | (place.styles & ~WS_VISIBLE), place);
    if (!hwnd) return nullptr;
    holder->Attach(hwnd);
    return holder;
}

void CommonDlg::SetDialogType(note::DialogType type) {
    settings_.DialogType = std::clamp(type, kLowestDialogType, kHighestDialogType);
}

bool CommonDlg::Open() { return settings_.DialogType == DialogType::Font && OpenFont(); }

bool CommonDlg::OpenFont() {
    LOGFONTA lf = FontDialogStart(settings_, ScreenDpiY());
    CHOOSEFONTA cf;
    std::memset(&cf, 0, sizeof cf);
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = DialogOwner();
    cf.lpLogFont = &lf;
    cf.rgbColors = settings_.Color;
    // Without CF_INITTOLOGFONTSTRUCT the dialog would ignore lf's starting values; CF_EFFECTS
    // brings rgbColors, underline and strikeout into play.
    cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    if (!ChooseFontFromSystem(cf)) return false;
    TakeFontChoice(lf, cf.rgbColors, ScreenDpiY(), settings_);
    return true;
}

}  // namespace note
