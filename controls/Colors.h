#pragma once
#include <windows.h>

namespace note {

// In a background-colour setting this value stands for the system's button-face colour.
constexpr COLORREF kSystemButtonFace = 0xFF000000;

// The colour a background setting paints with, looked up at the moment of use.
inline COLORREF ResolveBackColor(COLORREF value) {
    return value == kSystemButtonFace ? GetSysColor(COLOR_BTNFACE) : value;
}

}  // namespace note
