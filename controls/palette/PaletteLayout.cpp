#include "controls/palette/PaletteLayout.h"

#include "controls/palette/PaletteColors.h"
#include "controls/palette/PaletteNavigation.h"

namespace note {

int PaletteBoxSize(int margin) { return 18 - (2 * margin + 2) < 5 ? 2 * margin + 7 : 18; }

PaletteLayout LayOutPalette(int margin, SIZE largestText, const PaletteEntries& entries) {
    PaletteLayout l;
    const int m = margin;
    l.Margin = m;
    l.Box = PaletteBoxSize(m);
    l.Entries = entries;
    const bool anyText = entries.Transparent || entries.Custom;
    if (anyText) {
        l.TextWidth = largestText.cx + 2 * m;
        l.TextHeight = largestText.cy + 4 * m + 2;
    }
    const int th = l.TextHeight;
    l.Width = kPaletteColumns * l.Box + 2 * m;
    if (anyText && l.TextWidth > l.Width) l.Width = l.TextWidth;
    l.Height = kPaletteRows * l.Box + 2 * m;
    if (entries.Transparent) {
        l.Transparent = {m, m, l.Width - m, th + 2 * m};
        l.Height += th + 3 * m;
    }
    if (entries.Custom) {
        l.Custom = {m, l.Height, l.Width - m, l.Height + m + th};
        l.Height += th + 3 * m;
    }
    return l;
}

RECT PaletteLayout::Cell(int index) const {
    const int row = index / kPaletteColumns;
    const int column = index % kPaletteColumns;
    const int left = column * Box + Margin;
    const int top = row * Box + Margin + (Entries.Transparent ? TextHeight + 2 * Margin : 0);
    return {left, top, left + Box, top + Box};
}

RECT PaletteLayout::EntryRect(PaletteEntry entry) const {
    if (entry == kTransparentEntry) return Transparent;
    if (entry == kCustomEntry) return Custom;
    if (IsCell(entry)) return Cell(entry);
    return {};
}

PaletteEntry PaletteHitTest(const PaletteLayout& l, POINT client) {
    POINT p{client.x - l.Margin, client.y - l.Margin};
    if (l.Entries.Custom && PtInRect(&l.Custom, p)) return kCustomEntry;
    if (l.Entries.Transparent && PtInRect(&l.Transparent, p)) return kTransparentEntry;
    if (l.Entries.Transparent) p.y -= l.Transparent.bottom - l.Transparent.top;
    // Division truncates toward zero, so the strip just left of or above the grid still hits row or column 0.
    return CellAt(p.y / l.Box, p.x / l.Box);
}

RECT PlacePaletteOnScreen(POINT corner, int width, int height, SIZE screen) {
    RECT r{corner.x, corner.y, corner.x + width, corner.y + height};
    if (r.right > screen.cx) OffsetRect(&r, screen.cx - r.right, 0);
    if (r.left < 0) OffsetRect(&r, -r.left, 0);
    if (r.bottom > screen.cy) OffsetRect(&r, 0, screen.cy - r.bottom);
    return r;
}

}  // namespace note
