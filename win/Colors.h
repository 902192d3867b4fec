#pragma once
#include <windows.h>

namespace note {

// A value outside RGB in a colour setting names no colour of its own; what it stands for depends
// on the setting, so each meaning has its own name.
// In a background colour: the system's button-face colour, looked up when painting.
constexpr COLORREF kSystemButtonFace = 0xFF000000;
// In a colour picker's colour: transparent.
constexpr COLORREF kTransparentColor = 0xFF000000;
// In a list of colours (gradients, frames): an empty slot, skipped.
constexpr COLORREF kEmptySlot = 0xFF000000;
// As an image's transparent colour: the colour of the image's own top-left pixel.
constexpr COLORREF kTopLeftPixel = 0xFF000000;

// The colour a background setting paints with, looked up at the moment of use.
inline COLORREF ResolveBackColor(COLORREF value) {
    return value == kSystemButtonFace ? GetSysColor(COLOR_BTNFACE) : value;
}

}  // namespace note
