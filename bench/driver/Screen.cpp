#include "bench/driver/Screen.h"

namespace note::bench {

POINT PaperPoint() {
    int left = (GetSystemMetrics(SM_CXSCREEN) - 217) / 2;
    int top = (GetSystemMetrics(SM_CYSCREEN) - 192) / 2;
    return POINT{left + 2, top + 182};
}

std::vector<DWORD> Capture(const ScreenDc& screen, const RECT& area) {
    int width = area.right - area.left, height = area.bottom - area.top;
    std::vector<DWORD> pixels;
    if (width <= 0 || height <= 0) return pixels;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return pixels;
    HDC memory = CreateCompatibleDC(screen.Get());
    HGDIOBJ old = SelectObject(memory, bitmap);
    if (BitBlt(memory, 0, 0, width, height, screen.Get(), area.left, area.top, SRCCOPY)) {
        GdiFlush();
        const auto* p = static_cast<const DWORD*>(bits);
        pixels.assign(p, p + width * height);
    }
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    return pixels;
}

bool AreaShowsText(const ScreenDc& screen, const RECT& area, COLORREF background) {
    std::vector<DWORD> pixels = Capture(screen, area);
    int matching = 0, dark = 0;
    for (DWORD p : pixels) {
        BYTE r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (RGB(r, g, b) == background) ++matching;
        else if (r < 128 && g < 128 && b < 128) ++dark;
    }
    return !pixels.empty() && matching > static_cast<int>(pixels.size()) / 4 && dark >= 8;
}

RECT NoteFirstLine(const RECT& noteWindow) {
    // Five digits and a blank, then double-byte characters, in a 14-pixel font.
    constexpr int kLeft = 13, kTop = 25, kWidth = 64, kHeight = 18;
    return RECT{noteWindow.left + kLeft, noteWindow.top + kTop, noteWindow.left + kLeft + kWidth,
                noteWindow.top + kTop + kHeight};
}

bool FirstLineShowsText(const ScreenDc& screen, const RECT& noteWindow) {
    return AreaShowsText(screen, NoteFirstLine(noteWindow), kTextBoxColor);
}

int ChangedColumns(const std::vector<DWORD>& a, const std::vector<DWORD>& b, int width) {
    if (a.size() != b.size() || width <= 0) return -1;
    std::vector<bool> changed(static_cast<size_t>(width), false);
    for (size_t i = 0; i < a.size(); ++i) {
        if ((a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF)) changed[i % static_cast<size_t>(width)] = true;
    }
    int columns = 0;
    for (bool c : changed) columns += c ? 1 : 0;
    return columns;
}

}  // namespace note::bench
