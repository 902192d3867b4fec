#pragma once
// A rectangle of a window's pixels as the screen shows them, read once after its paints ran.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "tests/support/HostWindow.h"
#include "tests/support/ScreenPixels.h"

namespace note::test {

class ScreenGrab {
public:
    ScreenGrab(HWND hwnd, int width, int height) : width_(width), height_(height) {
        RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        HostWindow::Pump();
        GdiFlush();
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        pixels_ = ReadScreen(RECT{origin.x, origin.y, origin.x + width, origin.y + height});
    }
    // As a COLORREF, comparable with RGB() and GetSysColor().
    COLORREF At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    // The smallest rectangle holding every pixel that passes the test; empty when none does.
    // Only pixels inside area count (the whole grab when area is empty).
    RECT BoundsWhere(const std::function<bool(COLORREF)>& test, RECT area = {}) const {
        if (area.right <= area.left) area = RECT{0, 0, width_, height_};
        RECT r{width_, height_, 0, 0};
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                if (!test(At(x, y))) continue;
                r.left = x < r.left ? x : r.left;
                r.top = y < r.top ? y : r.top;
                r.right = x + 1 > r.right ? x + 1 : r.right;
                r.bottom = y + 1 > r.bottom ? y + 1 : r.bottom;
            }
        }
        return r.right > r.left ? r : RECT{0, 0, 0, 0};
    }
    RECT BoundsOf(COLORREF color) const {
        return BoundsWhere([color](COLORREF c) { return c == color; });
    }
    // Where anything but the background shows: text is smoothed, so its edges are blends.
    RECT InkBounds(COLORREF background, RECT area = {}) const {
        return BoundsWhere([background](COLORREF c) { return c != background; }, area);
    }
    int Count(COLORREF color) const {
        int n = 0;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) n += At(x, y) == color;
        }
        return n;
    }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_, height_;
    std::vector<COLORREF> pixels_;
};

// Pixels drawn into a memory DC, for painters that take a DC.
class MemoryCanvas {
public:
    MemoryCanvas(int width, int height, COLORREF fill) : width_(width) {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
        RECT all{0, 0, width, height};
        SetDCBrushColor(dc_, fill);
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    }
    ~MemoryCanvas() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;
    HDC Dc() const { return dc_; }
    COLORREF At(int x, int y) const {
        GdiFlush();
        const uint32_t v = static_cast<const uint32_t*>(bits_)[static_cast<size_t>(y) * width_ + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }

private:
    int width_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
    void* bits_ = nullptr;
};

}  // namespace note::test
