#pragma once
// Where everything of a palette goes: cells, the two optional entries, the window's size and its
// place on the screen. Plain arithmetic on the system's edge width and the measured texts.
#include <windows.h>

#include "controls/palette/PaletteEntry.h"

namespace note {

// 18 pixels, unless the edges would leave less than 5 pixels of colour inside.
int PaletteBoxSize(int margin);

struct PaletteLayout {
    int Margin = 0;
    int Box = 0;
    int TextWidth = 0;   // tw: the wider entry text plus margins; 0 without entry texts
    int TextHeight = 0;  // th: the taller entry text plus margins; 0 without entry texts
    PaletteEntries Entries;
    int Width = 0;
    int Height = 0;
    RECT Transparent{};  // client coordinates; empty when the entry is absent
    RECT Custom{};       // client coordinates; empty when the entry is absent

    RECT Cell(int index) const;
    RECT EntryRect(PaletteEntry entry) const;
};

// largestText: the largest width and the largest height among the non-empty entry texts.
PaletteLayout LayOutPalette(int margin, SIZE largestText, const PaletteEntries& entries);

// The entry under a client point of the mouse, or kNoEntry when the point leaves the highlight as it is.
PaletteEntry PaletteHitTest(const PaletteLayout& layout, POINT client);

// The window rectangle from a top-left corner, shifted left, right, then up to stay on the screen.
RECT PlacePaletteOnScreen(POINT corner, int width, int height, SIZE screen);

}  // namespace note
