#include "controls/GroupBox.h"

#include "controls/ChildWindow.h"
#include "win/GdiObject.h"

namespace note {

DWORD GroupBoxStyle(const GroupBoxSettings& s) {
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | BS_GROUPBOX;
    switch (s.CaptionAlign) {
    case HAlign::Centre: style |= BS_CENTER; break;
    case HAlign::Right: style |= BS_RIGHT; break;
    default: style |= BS_LEFT; break;
    }
    return style;
}

std::unique_ptr<GroupBox> GroupBox::Create(const ControlPlace& place, const GroupBoxSettings& settings) {
    std::unique_ptr<GroupBox> box(new GroupBox(settings));
    HWND hwnd = CreateChildWindow("BUTTON", settings.Caption.c_str(), place.styles | GroupBoxStyle(settings), place);
    if (!hwnd) return nullptr;
    box->Attach(hwnd);
    box->Subclass();
    box->font_ = FontFromStored(settings.Font);
    SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontOrDefault(box->font_)), FALSE);
    // A box made visible was erased before the subclass could fill it: erase it again.
    InvalidateRect(hwnd, nullptr, TRUE);
    return box;
}

// Made again only when the colour it stands for changes (the system's button face, for kSystemButtonFace).
HBRUSH GroupBox::BackBrush() {
    COLORREF color = ResolveBackColor(settings_.BackColor);
    if (!brush_ || color != brushColor_) {
        brush_.Reset(CreateSolidBrush(color));
        brushColor_ = color;
    }
    return brush_.Get();
}

// The whole box takes its colour, except where its children lie: they paint themselves, and
// filling under them would make them flicker or vanish until their own paint.
void GroupBox::OnEraseBackground(HDC dc) {
    RECT area;
    GetClientRect(hwnd_, &area);
    SavedDcScope saved(dc);  // the clipping goes back as it was
    for (HWND child = GetWindow(hwnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&r), 2);
        ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
    }
    FillRect(dc, &area, BackBrush());
}

// The box's own colour request, which its parent hands back to it: the caption's colours.
HBRUSH GroupBox::OnCtlColor(HDC dc) {
    ::SetTextColor(dc, settings_.TextColor);
    SetBkColor(dc, ResolveBackColor(settings_.BackColor));
    return BackBrush();
}

LRESULT GroupBox::OnSubclassedMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Notifications of the controls inside the box go back to the control that sent them.
    LRESULT reflected = 0;
    if (ReflectToChild(msg, wParam, lParam, reflected)) return reflected;
    if (msg == WM_ERASEBKGND) {
        OnEraseBackground(reinterpret_cast<HDC>(wParam));
        return 1;
    }
    return CallClassProc(msg, wParam, lParam);
}

}  // namespace note
