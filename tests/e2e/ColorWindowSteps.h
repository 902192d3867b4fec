#pragma once
// The colour window as the tests reach it: the note's "颜" button that opens it, the window found
// among the program's top-level windows, and the centres of its four controls.
#include <windows.h>

#include "tests/driver/Driver.h"
#include "tests/e2e/NoteScreen.h"

namespace note::e2e {

// "颜" in the note's client area.
constexpr POINT kColorButton{155, 11};

// Centres of the controls in the colour window's client area.
constexpr POINT kUpperPicker{104, 60};
constexpr POINT kUpperButton{264, 68};
constexpr POINT kLowerPicker{104, 164};
constexpr POINT kLowerButton{264, 172};

// The colour window is the program's other top-level window of the note's own class.
inline bool IsColorWindow(HWND hwnd, HWND note) { return hwnd != note && ClassOf(hwnd) == "NoteFormWindow"; }

inline HWND WaitForColorWindow(DWORD pid, HWND note) {
    return WaitForTopLevel(pid, [note](HWND h) { return IsColorWindow(h, note); });
}

// Clicks "颜" and waits for the colour window, then gives it a moment before it is driven; null
// when it does not show.
inline HWND ClickColorButton(DWORD pid, HWND note) {
    ClickClient(note, kColorButton.x, kColorButton.y);
    HWND window = WaitForColorWindow(pid, note);
    if (window) Sleep(200);
    return window;
}

}  // namespace note::e2e
