#include "controls/CommonDlg.h"

#include <commdlg.h>

#include <cstdlib>
#include <cstring>

#include "controls/ChildWindow.h"
#include "controls/FontSpec.h"
#include "win/SystemLibrary.h"

namespace note {

void CopyFaceName(const std::string& face, char (&target)[LF_FACESIZE]) {
    size_t length = 0;
    while (length < face.size()) {
        size_t step = IsDBCSLeadByte(static_cast<BYTE>(face[length])) && length + 1 < face.size() ? 2 : 1;
        if (length + step > LF_FACESIZE - 1) break;
        length += step;
    }
    std::memcpy(target, face.data(), length);
    target[length] = '\0';
}

LOGFONTA FontDialogStart(const CommonDlgSettings& s, int dpiY) {
    LOGFONTA lf;
    std::memset(&lf, 0, sizeof lf);
    lf.lfWeight = s.Bold ? FW_BOLD : 0;
    lf.lfItalic = s.Italic ? 1 : 0;
    lf.lfUnderline = s.Underline ? 1 : 0;
    lf.lfStrikeOut = s.StrikeOut ? 1 : 0;
    if (!s.FaceName.empty()) CopyFaceName(s.FaceName, lf.lfFaceName);
    if (s.Size != 0) lf.lfHeight = -MulDiv(s.Size, dpiY, 72);
    return lf;
}

void TakeFontChoice(const LOGFONTA& chosen, COLORREF color, int dpiY, CommonDlgSettings& s) {
    s.Bold = chosen.lfWeight >= FW_BOLD;
    s.Italic = chosen.lfItalic != 0;
    s.StrikeOut = chosen.lfStrikeOut != 0;
    s.Underline = chosen.lfUnderline != 0;
    s.FaceName.assign(chosen.lfFaceName, strnlen(chosen.lfFaceName, LF_FACESIZE));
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
    std::unique_ptr<CommonDlg> holder(new CommonDlg(CommonDlgSettings{}));
    holder->SetDialogType(settings.DialogType);
    holder->SetSize(settings.Size);
    holder->settings_.Color = settings.Color;
    holder->settings_.Bold = settings.Bold;
    holder->settings_.Italic = settings.Italic;
    holder->settings_.StrikeOut = settings.StrikeOut;
    holder->settings_.Underline = settings.Underline;
    holder->settings_.FaceName = settings.FaceName;
    // A window of its own only so the holder sits among the window's controls like any other;
    // it is never shown and takes no input.
    HWND hwnd = CreateChildWindow("STATIC", "", WS_CHILD | WS_DISABLED | (place.styles & ~WS_VISIBLE), place);
    if (!hwnd) return nullptr;
    holder->Attach(hwnd);
    return holder;
}

void CommonDlg::SetDialogType(int type) { settings_.DialogType = type < 0 ? 0 : type > 3 ? 3 : type; }

void CommonDlg::SetSize(int points) { settings_.Size = points < 0 ? 0 : points; }

bool CommonDlg::Open() { return settings_.DialogType == kFontDialog && OpenFont(); }

bool CommonDlg::OpenFont() {
    LOGFONTA lf = FontDialogStart(settings_, ScreenDpiY());
    CHOOSEFONTA cf;
    std::memset(&cf, 0, sizeof cf);
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = DialogOwner();
    cf.lpLogFont = &lf;
    cf.rgbColors = settings_.Color;
    cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    if (!ChooseFontFromSystem(cf)) return false;
    TakeFontChoice(lf, cf.rgbColors, ScreenDpiY(), settings_);
    return true;
}

}  // namespace note
