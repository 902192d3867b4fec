#pragma once
// What the benchmarks look at on the screen: the note's paper, the first line of a text box, and
// snapshots of a small area to see it change.
#include <windows.h>

#include <vector>

namespace note::bench {

constexpr COLORREF kPaperColor = RGB(219, 219, 0);
constexpr COLORREF kTextBoxColor = RGB(216, 216, 0);

// A pixel of the paper's left margin, bottom left, of a 217 x 192 window centred on the screen.
POINT PaperPoint();

// A screen DC for fast repeated reads.
class ScreenDc {
public:
    ScreenDc() : dc_(GetDC(nullptr)) {}
    ~ScreenDc() { ReleaseDC(nullptr, dc_); }
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    COLORREF Pixel(POINT p) const { return GetPixel(dc_, p.x, p.y); }
    HDC Get() const { return dc_; }

private:
    HDC dc_;
};

// The pixels of a screen rectangle, 0x00RRGGBB, row by row; empty when it could not be read.
std::vector<DWORD> Capture(const ScreenDc& screen, const RECT& area);

// True when the area shows painted glyphs (dark pixels) on mostly the given background, not
// whatever was on the screen before the window painted.
bool AreaShowsText(const ScreenDc& screen, const RECT& area, COLORREF background);

// The first line of the note's text box (or of the bare EDIT at the same place), from a few pixels
// right of its left edge where the caret blinks, in a window placed at noteWindow.
RECT NoteFirstLine(const RECT& noteWindow);
bool FirstLineShowsText(const ScreenDc& screen, const RECT& noteWindow);

// The number of columns in which two captures of the same area differ. A blinking caret changes
// one or two columns where it is, so a glyph drawn or a line shifted shows as more than a few.
int ChangedColumns(const std::vector<DWORD>& a, const std::vector<DWORD>& b, int width);

}  // namespace note::bench
