#pragma once
// The fixed table of colours a palette offers, in grid order, with the names its tooltips show.
#include <windows.h>

#include "win/Colors.h"  // kTransparentColor, the picker's value for the transparent entry

namespace note {

struct PaletteColor {
    COLORREF Color;
    const char* Name;
};

constexpr int kPaletteColumns = 7;
constexpr int kPaletteRows = 5;
constexpr int kPaletteCellCount = 32;

extern const PaletteColor kPaletteColors[kPaletteCellCount];

}  // namespace note
