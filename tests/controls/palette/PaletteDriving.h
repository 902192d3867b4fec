#pragma once
// Acting on an open palette inside the test process as the mouse would, and finding what it made.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "controls/palette/PaletteWindow.h"
#include "tests/support/HostWindow.h"

namespace note::test {

struct TooltipSearch {
    HWND owner;
    HWND found;
};

inline BOOL CALLBACK FindTooltipOf(HWND h, LPARAM data) {
    auto* search = reinterpret_cast<TooltipSearch*>(data);
    char cls[64] = "";
    GetClassNameA(h, cls, sizeof cls);
    if (lstrcmpiA(cls, TOOLTIPS_CLASSA) != 0 || GetWindow(h, GW_OWNER) != search->owner) return TRUE;
    search->found = h;
    return FALSE;
}

// The tooltip control the palette made for its cells (owned by the palette), or null.
inline HWND PaletteTooltip(HWND palette) {
    TooltipSearch search{palette, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindTooltipOf, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A press and release at the centre of a cell, with the cursor where the messages say; the cursor
// is parked away from the palette afterwards, as real mouse moves reach it while it holds the capture.
inline void ClickPaletteCell(HWND palette, int cell) {
    PaletteWindow* window = PaletteWindow::FromHandle(palette);
    ASSERT_NE(window, nullptr);
    const RECT r = window->Layout().Cell(cell);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    POINT screen = p;
    ClientToScreen(palette, &screen);
    SetCursorPos(screen.x, screen.y);
    for (UINT msg : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}) {
        PostMessageA(palette, msg, msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(p.x, p.y));
        HostWindow::Pump();
    }
    SetCursorPos(1000, 740);
}

}  // namespace note::test
