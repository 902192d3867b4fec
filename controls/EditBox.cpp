#include "controls/EditBox.h"

#include "controls/ChildWindow.h"
#include "win/Colors.h"
#include "win/WindowCalls.h"

namespace note {

DWORD EditBoxStyle(const EditBoxSettings& s) {
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    if (!s.HideSelection) style |= ES_NOHIDESEL;
    if (s.MultiLine) {
        style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
        switch (s.ScrollBars) {
        case ScrollBars::Horizontal: style |= WS_HSCROLL | ES_AUTOHSCROLL; break;
        case ScrollBars::Vertical: style |= WS_VSCROLL; break;
        case ScrollBars::Both: style |= WS_HSCROLL | WS_VSCROLL | ES_AUTOHSCROLL; break;
        default: break;
        }
    } else {
        style |= ES_AUTOHSCROLL;
    }
    if (s.HAlign == HAlign::Centre) style |= ES_CENTER;
    if (s.HAlign == HAlign::Right) style |= ES_RIGHT;
    if (s.InputMode == InputMode::ReadOnly) style |= ES_READONLY;
    if (s.InputMode == InputMode::Password) style |= ES_PASSWORD;
    if (s.CaseConversion == CaseConversion::Lower) style |= ES_LOWERCASE;
    if (s.CaseConversion == CaseConversion::Upper) style |= ES_UPPERCASE;
    return style;
}

std::unique_ptr<EditBox> EditBox::Create(const ControlPlace& place, const EditBoxSettings& settings) {
    std::unique_ptr<EditBox> box(new EditBox(settings));
    box->brush_.Reset(CreateSolidBrush(ResolveBackColor(settings.BackColor)));
    HWND hwnd = CreateChildWindow("EDIT", settings.Content.c_str(), place.styles | EditBoxStyle(settings), place);
    // The control holds the text from here on; a second whole copy would only cost memory.
    std::string().swap(box->settings_.Content);
    if (!hwnd) return nullptr;
    box->Attach(hwnd);
    box->Subclass();
    box->ApplyFont();
    // The limit applies to what the user enters, not to the text already set above. A negative
    // value is treated as 0, which selects the system's largest.
    SendMessageA(hwnd, EM_LIMITTEXT, static_cast<WPARAM>(settings.MaxLength < 0 ? 0 : settings.MaxLength), 0);
    if (settings.InputMode == InputMode::Password) SendMessageA(hwnd, EM_SETPASSWORDCHAR, settings.PasswordChar, 0);
    // The end is exclusive: SelStart 3 with SelLength 4 sends 3 and 7, selecting the characters at
    // 3 to 6.
    SendMessageA(hwnd, EM_SETSEL, settings.SelStart, settings.SelStart + settings.SelLength);
    SendMessageA(hwnd, EM_SCROLLCARET, 0, 0);
    DWORD style = 0, exStyle = 0;
    BorderStyles(settings.Border, style, exStyle);
    ApplyFrameStyles(hwnd, style, exStyle);
    return box;
}

void EditBox::ApplyFont() {
    font_ = FontFromStored(settings_.Font);
    SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontOrDefault(font_)), TRUE);
}

std::string EditBox::Content() const { return WindowText(hwnd_); }

// EN_CHANGE may come back through OnCommand while the text is being set; the flag swallows it, so
// a call raises Changed once, even when the text is the same.
void EditBox::SetContent(const std::string& text) {
    writingContent_ = true;
    SetWindowTextA(hwnd_, text.c_str());
    writingContent_ = false;
    Raise(Event::Changed);
}

bool EditBox::Modified() const { return SendMessageA(hwnd_, EM_GETMODIFY, 0, 0) != 0; }

void EditBox::SetModified(bool modified) { SendMessageA(hwnd_, EM_SETMODIFY, modified ? TRUE : FALSE, 0); }

void EditBox::SetReadOnly(bool readOnly) {
    // Kept in step with the window's style because ClaimsKey reads the mode; passing false for a
    // password box leaves its mode alone.
    if (readOnly) settings_.InputMode = InputMode::ReadOnly;
    else if (settings_.InputMode == InputMode::ReadOnly) settings_.InputMode = InputMode::Normal;
    SendMessageA(hwnd_, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

void EditBox::SetTextColor(COLORREF color) {
    settings_.TextColor = color;
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void EditBox::SetBackColor(COLORREF color) {
    settings_.BackColor = color;
    brush_.Reset(CreateSolidBrush(ResolveBackColor(color)));
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

void EditBox::SetFont(const FontSpec& fontSpec) {
    LOGFONTA lf = FontSpecToLogFont(fontSpec, ScreenDpiY());
    const auto* raw = reinterpret_cast<const unsigned char*>(&lf);
    settings_.Font.assign(raw, raw + sizeof lf);
    ApplyFont();
}

bool EditBox::ClaimsKey(UINT vk) const {
    return vk == VK_RETURN && settings_.MultiLine && settings_.InputMode != InputMode::ReadOnly;
}

// An edit control asks with WM_CTLCOLOREDIT, or WM_CTLCOLORSTATIC when read-only or disabled.
HBRUSH EditBox::OnCtlColor(HDC dc) {
    ::SetTextColor(dc, settings_.TextColor);
    SetBkColor(dc, ResolveBackColor(settings_.BackColor));
    return brush_.Get();
}

bool EditBox::OnCommand(WORD code) {
    switch (code) {
    case EN_CHANGE:
        if (!writingContent_) Raise(Event::Changed);
        return true;
    case EN_MAXTEXT:
        // At the limit the control cuts a paste or refuses a key: the beep says not all went in.
        MessageBeep(MB_OK);
        return true;
    case EN_SETFOCUS: Raise(Event::GotFocus); return true;
    case EN_KILLFOCUS: Raise(Event::LostFocus); return true;
    default: return false;
    }
}

// Typed double-byte characters can reach an ANSI edit control as two single-byte WM_CHARs;
// joining them and inserting the pair keeps the character (and the undo step) whole.
bool EditBox::OnChar(WPARAM ch) {
    if (ch > 0xFF || (GetWindowLongPtrA(hwnd_, GWL_STYLE) & ES_READONLY)) return false;
    BYTE byte = static_cast<BYTE>(ch);
    // Tested before the lead-byte check, because a second byte can itself lie in the lead range.
    // On code page 936, 0xD6 is held and a following 0xD0 completes the pair, although 0xD0 alone
    // would also count as a lead byte.
    if (pendingLead_) {
        char pair[3] = {static_cast<char>(pendingLead_), static_cast<char>(byte), 0};
        pendingLead_ = 0;
        SendMessageA(hwnd_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(pair));
        return true;
    }
    if (IsDBCSLeadByte(byte)) {
        pendingLead_ = byte;
        return true;
    }
    return false;
}

LRESULT EditBox::OnSubclassedMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CHAR && OnChar(wParam)) return 0;
    // A held lead byte is dropped with the focus, so it cannot join a character typed after the
    // user returns.
    if (msg == WM_KILLFOCUS) pendingLead_ = 0;
    return CallClassProc(msg, wParam, lParam);
}

}  // namespace note
