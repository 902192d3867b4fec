/*
 * Draws button edges and disabled captions with system colours. Frame3d only computes four strips,
 * Draw3dRect fills them, and DrawRaisedEdge nests two such rectangles one pixel apart.
 */
#include "controls/drawing/Frame3d.h"

namespace note {

Frame3dPieces Frame3d(const RECT& r) {
    Frame3dPieces p;
    // The strips do not overlap, and the top-right and bottom-left corners go to the second
    // colour. For (0, 0, 10, 6) the top row covers x 0 to 8 and the right column is x = 9.
    p.First = {RECT{r.left, r.top, r.right - 1, r.top + 1}, RECT{r.left, r.top, r.left + 1, r.bottom - 1}};
    p.Second = {RECT{r.right - 1, r.top, r.right, r.bottom}, RECT{r.left, r.bottom - 1, r.right, r.bottom}};
    return p;
}

void Draw3dRect(HDC dc, const RECT& r, COLORREF first, COLORREF second) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    const Frame3dPieces p = Frame3d(r);
    HBRUSH brush = static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
    // The stock brush paints in the DC's brush colour, so there is no brush to create or delete,
    // but the old colour must be put back.
    const COLORREF old = SetDCBrushColor(dc, first);
    for (const RECT& piece : p.First) FillRect(dc, &piece, brush);
    SetDCBrushColor(dc, second);
    for (const RECT& piece : p.Second) FillRect(dc, &piece, brush);
    SetDCBrushColor(dc, old);
}

void DrawRaisedEdge(HDC dc, const RECT& r) {
    Draw3dRect(dc, r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    const RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    Draw3dRect(dc, inner, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW));
}

void DrawEmbossedText(HDC dc, const std::string& text, const RECT& r, UINT format) {
    const int length = static_cast<int>(text.size());
    RECT lit = r;
    OffsetRect(&lit, 1, 1);
    const COLORREF old = SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    // The DC needs a transparent background mode, or the second copy's background would cover
    // parts of this one.
    DrawTextA(dc, text.c_str(), length, &lit, format);
    SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
    RECT shadow = r;
    DrawTextA(dc, text.c_str(), length, &shadow, format);
    SetTextColor(dc, old);
}

}  // namespace note
