#pragma once
// Linear gradients for label backgrounds and gradient frames, painted with GradientFill.
#include <windows.h>

#include <array>
#include <vector>

namespace note {

// The vertices and pieces GradientFill is given: rectangles (horizontal or vertical) or triangles.
struct GradientMesh {
    std::vector<TRIVERTEX> Vertices;
    std::vector<GRADIENT_RECT> Rects;
    std::vector<GRADIENT_TRIANGLE> Triangles;
    ULONG Mode = GRADIENT_FILL_RECT_H;
};

// The colours of a colour list that are not empty slots (kEmptySlot), in order.
std::vector<COLORREF> FilledSlots(const std::array<COLORREF, 3>& slots);

// Background gradients over r, the colours running, in order:
//   1 left to right, 2 top to bottom, 3 right to left, 4 bottom to top,
//   5 from the left and right edges to the vertical centre line,
//   6 from the top and bottom edges to the horizontal centre line,
//   7 top-left corner to bottom-right corner, 8 top-right corner to bottom-left corner.
// Empty for another mode, fewer than two colours or an empty rectangle.
GradientMesh BackgroundGradient(const RECT& r, int mode, const std::vector<COLORREF>& colors);
// A frame of the given width inside r, the colours running from its outer edge to its inner edge.
// Empty when the frame does not fit inside r, or with fewer than two colours.
GradientMesh FrameGradient(const RECT& r, int width, const std::vector<COLORREF>& colors);

// Paints a mesh; false for an empty mesh or when GradientFill fails.
bool PaintMesh(HDC dc, const GradientMesh& mesh);

}  // namespace note
