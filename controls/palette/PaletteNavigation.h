#pragma once
// Moving a palette's highlight with the arrow keys.
#include <windows.h>

#include "controls/palette/PaletteEntry.h"

namespace note {

// The cell at (row, column), or kNoEntry when no cell is there.
PaletteEntry CellAt(int row, int column);

// The entry an arrow key (VK_DOWN, VK_UP, VK_RIGHT, VK_LEFT) moves the highlight to; kNoEntry for
// any other key.
PaletteEntry NextEntry(UINT vk, PaletteEntry from, const PaletteEntries& entries);

}  // namespace note
