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

// How the colours of a background gradient run, in the GradientMode setting's numbers.
enum class GradientMode {
    None = 0,
    LeftToRight = 1,
    TopToBottom = 2,
    RightToLeft = 3,
    BottomToTop = 4,
    EdgesToVerticalCentre = 5,    // from the left and right edges to the vertical centre line
    EdgesToHorizontalCentre = 6,  // from the top and bottom edges to the horizontal centre line
    TopLeftToBottomRight = 7,     // corner to corner
    TopRightToBottomLeft = 8
};

// A background gradient over r, the colours running in order as the mode says. Empty for None or
// another value, fewer than two colours or an empty rectangle.
GradientMesh BackgroundGradient(const RECT& r, GradientMode mode, const std::vector<COLORREF>& colors);
// A frame of the given width inside r, the colours running from its outer edge to its inner edge.
// Empty when the frame does not fit inside r, or with fewer than two colours.
GradientMesh FrameGradient(const RECT& r, int width, const std::vector<COLORREF>& colors);

// Paints a mesh; false for an empty mesh or when GradientFill fails.
bool PaintMesh(HDC dc, const GradientMesh& mesh);

}  // namespace note
