#include "controls/drawing/Gradient.h"

#include <algorithm>

#include "win/Colors.h"
#include "win/SystemLibrary.h"

namespace note {

namespace {
TRIVERTEX Vertex(LONG x, LONG y, COLORREF c) {
    TRIVERTEX v{};
    v.x = x;
    v.y = y;
    v.Red = static_cast<COLOR16>(GetRValue(c) << 8);
    v.Green = static_cast<COLOR16>(GetGValue(c) << 8);
    v.Blue = static_cast<COLOR16>(GetBValue(c) << 8);
    return v;
}

COLORREF Midpoint(COLORREF a, COLORREF b) {
    return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2,
               (GetBValue(a) + GetBValue(b)) / 2);
}

ULONG Index(const GradientMesh& mesh) { return static_cast<ULONG>(mesh.Vertices.size()); }

// Evenly spaced bands along one axis, one per pair of neighbouring stops.
GradientMesh Bands(const RECT& r, bool horizontal, const std::vector<COLORREF>& stops) {
    GradientMesh mesh;
    mesh.Mode = horizontal ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V;
    const LONG start = horizontal ? r.left : r.top;
    const LONG length = horizontal ? r.right - r.left : r.bottom - r.top;
    const LONG bands = static_cast<LONG>(stops.size()) - 1;
    for (LONG i = 0; i < bands; ++i) {
        const LONG from = start + length * i / bands;
        const LONG to = start + length * (i + 1) / bands;
        const ULONG first = Index(mesh);
        if (horizontal) {
            mesh.Vertices.push_back(Vertex(from, r.top, stops[i]));
            mesh.Vertices.push_back(Vertex(to, r.bottom, stops[i + 1]));
        } else {
            mesh.Vertices.push_back(Vertex(r.left, from, stops[i]));
            mesh.Vertices.push_back(Vertex(r.right, to, stops[i + 1]));
        }
        mesh.Rects.push_back(GRADIENT_RECT{first, first + 1});
    }
    return mesh;
}

// A linear diagonal gradient: with two colours the two other corners take their midpoint, with
// three the middle colour, and the two triangles meet along the diagonal those corners span.
GradientMesh Diagonal(const RECT& r, bool fromTopLeft, const std::vector<COLORREF>& c) {
    GradientMesh mesh;
    mesh.Mode = GRADIENT_FILL_TRIANGLE;
    const COLORREF start = c.front(), end = c.back();
    const COLORREF middle = c.size() >= 3 ? c[1] : Midpoint(start, end);
    if (fromTopLeft) {
        mesh.Vertices = {Vertex(r.left, r.top, start), Vertex(r.right, r.top, middle),
                         Vertex(r.left, r.bottom, middle), Vertex(r.right, r.bottom, end)};
    } else {
        mesh.Vertices = {Vertex(r.right, r.top, start), Vertex(r.left, r.top, middle),
                         Vertex(r.right, r.bottom, middle), Vertex(r.left, r.bottom, end)};
    }
    mesh.Triangles = {GRADIENT_TRIANGLE{0, 1, 2}, GRADIENT_TRIANGLE{1, 3, 2}};
    return mesh;
}
}  // namespace

std::vector<COLORREF> FilledSlots(const std::array<COLORREF, 3>& slots) {
    std::vector<COLORREF> colors;
    for (COLORREF c : slots) {
        if (c != kEmptySlot) colors.push_back(c);
    }
    return colors;
}

GradientMesh BackgroundGradient(const RECT& r, GradientMode mode, const std::vector<COLORREF>& colors) {
    if (colors.size() < 2 || r.right <= r.left || r.bottom <= r.top) return {};
    std::vector<COLORREF> reversed(colors.rbegin(), colors.rend());
    std::vector<COLORREF> mirrored = colors;
    mirrored.insert(mirrored.end(), reversed.begin() + 1, reversed.end());
    switch (mode) {
    case GradientMode::LeftToRight: return Bands(r, true, colors);
    case GradientMode::TopToBottom: return Bands(r, false, colors);
    case GradientMode::RightToLeft: return Bands(r, true, reversed);
    case GradientMode::BottomToTop: return Bands(r, false, reversed);
    case GradientMode::EdgesToVerticalCentre: return Bands(r, true, mirrored);
    case GradientMode::EdgesToHorizontalCentre: return Bands(r, false, mirrored);
    case GradientMode::TopLeftToBottomRight: return Diagonal(r, true, colors);
    case GradientMode::TopRightToBottomLeft: return Diagonal(r, false, colors);
    default: return {};
    }
}

GradientMesh FrameGradient(const RECT& r, int width, const std::vector<COLORREF>& colors) {
    if (colors.size() < 2 || width <= 0 || 2 * width > r.right - r.left || 2 * width > r.bottom - r.top) return {};
    GradientMesh mesh;
    mesh.Mode = GRADIENT_FILL_TRIANGLE;
    const LONG rings = static_cast<LONG>(colors.size()) - 1;
    for (LONG i = 0; i < rings; ++i) {
        const LONG out = width * i / rings, in = width * (i + 1) / rings;
        const ULONG o = Index(mesh);
        // Outer corners then inner corners, each clockwise from the top-left.
        mesh.Vertices.push_back(Vertex(r.left + out, r.top + out, colors[i]));
        mesh.Vertices.push_back(Vertex(r.right - out, r.top + out, colors[i]));
        mesh.Vertices.push_back(Vertex(r.right - out, r.bottom - out, colors[i]));
        mesh.Vertices.push_back(Vertex(r.left + out, r.bottom - out, colors[i]));
        mesh.Vertices.push_back(Vertex(r.left + in, r.top + in, colors[i + 1]));
        mesh.Vertices.push_back(Vertex(r.right - in, r.top + in, colors[i + 1]));
        mesh.Vertices.push_back(Vertex(r.right - in, r.bottom - in, colors[i + 1]));
        mesh.Vertices.push_back(Vertex(r.left + in, r.bottom - in, colors[i + 1]));
        // One trapezoid per side, mitred at the corners, two triangles each.
        for (ULONG side = 0; side < 4; ++side) {
            const ULONG a = o + side, b = o + (side + 1) % 4;
            mesh.Triangles.push_back(GRADIENT_TRIANGLE{a, b, b + 4});
            mesh.Triangles.push_back(GRADIENT_TRIANGLE{a, b + 4, a + 4});
        }
    }
    return mesh;
}

bool PaintMesh(HDC dc, const GradientMesh& mesh) {
    if (mesh.Vertices.empty()) return false;
    std::vector<TRIVERTEX> vertices = mesh.Vertices;  // GradientFill takes them non-const
    if (mesh.Mode == GRADIENT_FILL_TRIANGLE) {
        std::vector<GRADIENT_TRIANGLE> pieces = mesh.Triangles;
        return GradientFillFromSystem(dc, vertices.data(), static_cast<ULONG>(vertices.size()), pieces.data(),
                                      static_cast<ULONG>(pieces.size()), mesh.Mode) != FALSE;
    }
    std::vector<GRADIENT_RECT> pieces = mesh.Rects;
    return GradientFillFromSystem(dc, vertices.data(), static_cast<ULONG>(vertices.size()), pieces.data(),
                                  static_cast<ULONG>(pieces.size()), mesh.Mode) != FALSE;
}

}  // namespace note
