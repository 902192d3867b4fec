#pragma once
// What the colour window and font dialog tests look at and drive: the program's top-level windows,
// a grab of a screen rectangle, the ink of text in it, and the standard font dialog's controls.
#include <windows.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/driver/Driver.h"
#include "tests/support/ScreenPixels.h"

namespace note::e2e {

constexpr COLORREF kTextBoxYellow = RGB(216, 216, 0);
constexpr COLORREF kPaperYellow = RGB(219, 219, 0);
constexpr COLORREF kStripOlive = RGB(121, 121, 0);

inline HWND WaitForTopLevel(DWORD pid, const std::function<bool(HWND)>& test, DWORD timeoutMs = 5000) {
    HWND found = nullptr;
    WaitUntil([&] { return (found = FindTopLevel(pid, test)) != nullptr; }, timeoutMs);
    return found;
}

inline COLORREF ClientPixel(HWND hwnd, int x, int y) {
    POINT p = OnScreen(hwnd, x, y);
    return ScreenPixel(p.x, p.y);
}

// A screen rectangle's pixels, read in one go.
struct Shot {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline Shot Grab(const RECT& r) { return Shot{r.right - r.left, r.bottom - r.top, test::ReadScreen(r)}; }

inline int Distance(COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
           std::abs(GetBValue(a) - GetBValue(b));
}

// Text is drawn smoothed; its ink is what differs clearly from the background.
inline bool IsInk(COLORREF c, COLORREF back) { return Distance(c, back) >= 120; }

struct Ink {
    int pixels = 0;
    int top = -1, bottom = -1;  // first and last row with ink
    int Height() const { return top < 0 ? 0 : bottom - top + 1; }
};

inline Ink InkOf(const Shot& shot, COLORREF back) {
    Ink ink;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            if (!IsInk(shot.At(x, y), back)) continue;
            ++ink.pixels;
            if (ink.top < 0) ink.top = y;
            ink.bottom = y;
        }
    }
    return ink;
}

// How far a colour is from the blends of a text colour with the background (smoothed text
// lies on that line in RGB space).
inline double DistanceToBlend(COLORREF c, COLORREF back, COLORREF text) {
    double p[3] = {double(GetRValue(c)) - GetRValue(back), double(GetGValue(c)) - GetGValue(back),
                   double(GetBValue(c)) - GetBValue(back)};
    double d[3] = {double(GetRValue(text)) - GetRValue(back), double(GetGValue(text)) - GetGValue(back),
                   double(GetBValue(text)) - GetBValue(back)};
    double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    double t = dd > 0 ? (p[0] * d[0] + p[1] * d[1] + p[2] * d[2]) / dd : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    double sum = 0;
    for (int i = 0; i < 3; ++i) sum += (p[i] - t * d[i]) * (p[i] - t * d[i]);
    return sum;
}

// Ink pixels that are blends of one text colour rather than of another: which colour the text has.
inline int InkNearer(const Shot& shot, COLORREF back, COLORREF color, COLORREF other) {
    int n = 0;
    for (COLORREF c : shot.pixels) {
        n += IsInk(c, back) && DistanceToBlend(c, back, color) < DistanceToBlend(c, back, other) ? 1 : 0;
    }
    return n;
}

// A point inside a palette's cell of that colour, on the screen: a few pixels in from the first
// place where a 4 x 4 square of the colour shows.
inline std::optional<POINT> CellOf(HWND palette, COLORREF color) {
    RECT r = WindowRect(palette);
    Shot shot = Grab(r);
    for (int y = 0; y + 3 < shot.height; ++y)
        for (int x = 0; x + 3 < shot.width; ++x)
            if (shot.At(x, y) == color && shot.At(x + 3, y + 3) == color) return POINT{r.left + x + 3, r.top + y + 3};
    return std::nullopt;
}

// The standard font dialog's controls.
constexpr int kFaceCombo = 0x470;
constexpr int kStyleCombo = 0x471;
constexpr int kSizeCombo = 0x472;
constexpr int kColorCombo = 0x473;

// The dialog fills its face and size lists once it is up.
inline bool ListsFilled(HWND dialog) {
    return SendMessageA(GetDlgItem(dialog, kFaceCombo), CB_GETCOUNT, 0, 0) > 0 &&
           SendMessageA(GetDlgItem(dialog, kSizeCombo), CB_GETCOUNT, 0, 0) > 0;
}

inline HWND WaitForFontDialog(DWORD pid, HWND owner) {
    return WaitForTopLevel(pid, [owner](HWND h) { return ClassOf(h) == "#32770" && GetWindow(h, GW_OWNER) == owner; });
}

// Selects a list entry and tells the dialog, as a choice with the mouse would.
inline bool ChooseEntry(HWND dialog, int id, int index) {
    HWND combo = GetDlgItem(dialog, id);
    if (index < 0 || SendMessageA(combo, CB_SETCURSEL, index, 0) == CB_ERR) return false;
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    Sleep(150);
    return true;
}

inline bool ChooseText(HWND dialog, int id, const char* text) {
    HWND combo = GetDlgItem(dialog, id);
    int index = static_cast<int>(SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>(text)));
    return ChooseEntry(dialog, id, index);
}

inline bool ChooseColor(HWND dialog, COLORREF color) {
    HWND combo = GetDlgItem(dialog, kColorCombo);
    int n = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        if (static_cast<COLORREF>(SendMessageA(combo, CB_GETITEMDATA, i, 0)) == color) return ChooseEntry(dialog, kColorCombo, i);
    }
    return false;
}

inline COLORREF ChosenColor(HWND dialog) {
    HWND combo = GetDlgItem(dialog, kColorCombo);
    return static_cast<COLORREF>(SendMessageA(combo, CB_GETITEMDATA, SendMessageA(combo, CB_GETCURSEL, 0, 0), 0));
}

// Ends a dialog with OK or Cancel, posted so the driver never waits on the dialog's loop.
inline void EndDialogBy(HWND dialog, int button) { PostMessageA(dialog, WM_COMMAND, button, 0); }

}  // namespace note::e2e
