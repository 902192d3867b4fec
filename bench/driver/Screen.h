#pragma once
// What the benchmarks look at on the screen: the note's paper and the first line of its text box.
#include <windows.h>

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

// True when the text box's first line, below the note's strip, shows painted glyphs on the text
// box's own background (not whatever was on the screen before the window painted).
bool FirstLineShowsText(const ScreenDc& screen, const RECT& noteWindow);

}  // namespace note::bench
