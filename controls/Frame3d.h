#pragma once
// The thin 3-D rectangle of flat buttons: the top row and the left column, each without its last
// pixel, in the first colour; the right column and the bottom row, each in full, in the second.
#include <windows.h>

#include <array>

namespace note {

struct Frame3dPieces {
    std::array<RECT, 2> First;   // top row, left column
    std::array<RECT, 2> Second;  // right column, bottom row
};

Frame3dPieces Frame3d(const RECT& r);
void Draw3dRect(HDC dc, const RECT& r, COLORREF first, COLORREF second);
// The raised two-pixel edge of a standard button: highlight over 3-D light at the top and left,
// dark shadow over shadow at the bottom and right.
void DrawRaisedEdge(HDC dc, const RECT& r);

}  // namespace note
