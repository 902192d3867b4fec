#pragma once
// An entry of a palette: one of the 32 cells (its index), the transparent entry, the custom entry,
// or no entry at all.

namespace note {

using PaletteEntry = int;

constexpr PaletteEntry kNoEntry = -1;
constexpr PaletteEntry kTransparentEntry = 32;
constexpr PaletteEntry kCustomEntry = 33;
constexpr PaletteEntry kLastCell = 31;

inline bool IsCell(PaletteEntry e) { return e >= 0 && e <= kLastCell; }

// Which of the two optional entries a palette shows.
struct PaletteEntries {
    bool Transparent = false;
    bool Custom = true;
};

}  // namespace note
