#pragma once
// The 3-D look of buttons: frames, edges and the embossed text of a disabled caption.
#include <windows.h>

#include <array>
#include <string>

namespace note {

struct Frame3dPieces {
    std::array<RECT, 2> First;   // top row, left column
    std::array<RECT, 2> Second;  // right column, bottom row
};

// The thin 3-D rectangle of flat buttons: the top row and the left column, each without its last
// pixel, in the first colour; the right column and the bottom row, each in full, in the second.
Frame3dPieces Frame3d(const RECT& r);
void Draw3dRect(HDC dc, const RECT& r, COLORREF first, COLORREF second);
// The raised two-pixel edge of a standard button: highlight over 3-D light at the top and left,
// dark shadow over shadow at the bottom and right.
void DrawRaisedEdge(HDC dc, const RECT& r);
// Disabled text as the system draws it: a highlight copy one pixel right and down, the text itself
// in the shadow colour on top. The DC's text colour is put back afterwards.
void DrawEmbossedText(HDC dc, const std::string& text, const RECT& r, UINT format);

}  // namespace note
