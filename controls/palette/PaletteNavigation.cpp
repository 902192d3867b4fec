#include "controls/palette/PaletteNavigation.h"

#include "controls/palette/PaletteColors.h"

namespace note {

PaletteEntry CellAt(int row, int column) {
    if (row < 0 || row >= kPaletteRows || column < 0 || column >= kPaletteColumns) return kNoEntry;
    int index = row * kPaletteColumns + column;
    return index < kPaletteCellCount ? index : kNoEntry;
}

namespace {
// The fallbacks of the table, in the order each key tries them.
PaletteEntry CustomThenTransparentThenFirst(const PaletteEntries& e) {
    return e.Custom ? kCustomEntry : e.Transparent ? kTransparentEntry : 0;
}
PaletteEntry TransparentThenCustomThenLast(const PaletteEntries& e) {
    return e.Transparent ? kTransparentEntry : e.Custom ? kCustomEntry : kLastCell;
}

PaletteEntry FromTransparent(UINT vk, const PaletteEntries& e) {
    if (vk == VK_DOWN || vk == VK_RIGHT) return 0;
    return e.Custom ? kCustomEntry : kLastCell;
}

PaletteEntry FromCustom(UINT vk, const PaletteEntries& e) {
    if (vk == VK_DOWN || vk == VK_RIGHT) return e.Transparent ? kTransparentEntry : 0;
    return kLastCell;
}

// A cell, or no entry at row and column -1.
PaletteEntry FromCell(UINT vk, PaletteEntry from, const PaletteEntries& e) {
    int row = IsCell(from) ? from / kPaletteColumns : -1;
    int column = IsCell(from) ? from % kPaletteColumns : -1;
    switch (vk) {
    case VK_DOWN: {
        PaletteEntry below = CellAt(row + 1, column);
        return below != kNoEntry ? below : CustomThenTransparentThenFirst(e);
    }
    case VK_UP:
        return row > 0 ? CellAt(row - 1, column) : TransparentThenCustomThenLast(e);
    case VK_RIGHT: {
        PaletteEntry next = column < kPaletteColumns - 1 ? CellAt(row, column + 1) : CellAt(row + 1, 0);
        return next != kNoEntry ? next : CustomThenTransparentThenFirst(e);
    }
    case VK_LEFT:
        if (column > 0) return CellAt(row, column - 1);
        if (row > 0) return CellAt(row - 1, kPaletteColumns - 1);
        return TransparentThenCustomThenLast(e);
    default: return kNoEntry;
    }
}
}  // namespace

PaletteEntry NextEntry(UINT vk, PaletteEntry from, const PaletteEntries& entries) {
    if (vk != VK_DOWN && vk != VK_UP && vk != VK_RIGHT && vk != VK_LEFT) return kNoEntry;
    if (from == kTransparentEntry) return FromTransparent(vk, entries);
    if (from == kCustomEntry) return FromCustom(vk, entries);
    return FromCell(vk, from, entries);
}

}  // namespace note
