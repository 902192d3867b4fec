#include "controls/notice/NoticePopup.h"

namespace note {

namespace {
constexpr int kPadding = 8;
constexpr int kMarkSize = 16;
constexpr UINT kTextFormat = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;

HFONT GuiFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

Font BoldOf(HFONT font) {
    LOGFONTW record{};
    if (!GetObjectW(font, sizeof record, &record)) return Font();
    record.lfWeight = FW_BOLD;
    return Font(CreateFontIndirectW(&record));
}

// The height `text` takes at `width` pixels in `font`.
int TextHeight(HDC dc, HFONT font, const std::wstring& text, int width) {
    SelectScope select(dc, font);
    RECT area{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, kTextFormat | DT_CALCRECT);
    return area.bottom - area.top;
}
}  // namespace

ClassLook NoticePopup::Look() {
    ClassLook look;
    look.background = GetSysColorBrush(COLOR_INFOBK);
    look.cursor = LoadCursorA(nullptr, IDC_ARROW);
    return look;
}

std::unique_ptr<NoticePopup> NoticePopup::Create(HWND owner, const std::wstring& caption, const std::wstring& text) {
    std::unique_ptr<NoticePopup> notice(new NoticePopup(caption, text));
    // A tool window that is never activated: no taskbar entry, no focus taken from the owner.
    if (!notice->CreateBoundWindow(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "", WS_POPUP | WS_BORDER, 0, 0, kWidth, 0,
                                   owner))
        return nullptr;
    // Its text as others read it (WM_GETTEXT), caption first.
    SetWindowTextW(notice->hwnd_, (caption + L"\n\n" + text).c_str());
    notice->captionFont_ = BoldOf(GuiFont());
    notice->Measure();
    return notice;
}

NoticePopup::~NoticePopup() {
    if (hwnd_) DestroyWindow(hwnd_);
}

void NoticePopup::Measure() {
    WindowDc dc(hwnd_);
    const int textWidth = kWidth - 2 * kPadding - kMarkSize;
    captionHeight_ = TextHeight(dc.Get(), captionFont_ ? captionFont_.Get() : GuiFont(), caption_, textWidth);
    const int textHeight = TextHeight(dc.Get(), GuiFont(), text_, kWidth - 2 * kPadding);
    RECT frame{0, 0, 0, captionHeight_ + textHeight + 3 * kPadding};
    AdjustWindowRectEx(&frame, WS_POPUP | WS_BORDER, FALSE, WS_EX_TOOLWINDOW);
    size_.cy = frame.bottom - frame.top;
}

void NoticePopup::ShowAt(POINT origin) {
    if (!hwnd_) return;
    SetWindowPos(hwnd_, nullptr, origin.x, origin.y, size_.cx, size_.cy,
                 SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_SHOWWINDOW);
}

RECT NoticePopup::CloseMark() const {
    RECT client{};
    GetClientRect(hwnd_, &client);
    return RECT{client.right - kPadding / 2 - kMarkSize, kPadding / 2, client.right - kPadding / 2,
                kPadding / 2 + kMarkSize};
}

RECT NoticePopup::TextArea() const {
    RECT client{};
    GetClientRect(hwnd_, &client);
    return RECT{kPadding, 2 * kPadding + captionHeight_, client.right - kPadding, client.bottom - kPadding};
}

LRESULT NoticePopup::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    // A click goes to the notice without activating it: the focus stays where the user types.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_PAINT: OnPaint(); return 0;
    case WM_LBUTTONUP:
        OnLeftButtonUp(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return 0;
    case WM_NCDESTROY: hwnd_ = nullptr; return 0;
    default: return DefWindowProcA(hwnd_, msg, wParam, lParam);
    }
}

void NoticePopup::OnPaint() {
    PaintScope paint(hwnd_);
    HDC dc = paint.Dc();
    TextModeScope transparent(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
    RECT caption{kPadding, kPadding, CloseMark().left, kPadding + captionHeight_};
    {
        SelectScope select(dc, captionFont_ ? captionFont_.Get() : GuiFont());
        DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &caption, kTextFormat);
    }
    SelectScope select(dc, GuiFont());
    RECT text = TextArea();
    DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &text, kTextFormat);
    RECT mark = CloseMark();
    DrawTextW(dc, L"×", 1, &mark, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void NoticePopup::OnLeftButtonUp(POINT point) {
    const RECT mark = CloseMark();
    if (PtInRect(&mark, point)) DestroyWindow(hwnd_);
}

}  // namespace note
