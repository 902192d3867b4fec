#include "bench/driver/Screen.h"

namespace note::bench {

POINT PaperPoint() {
    int left = (GetSystemMetrics(SM_CXSCREEN) - 217) / 2;
    int top = (GetSystemMetrics(SM_CYSCREEN) - 192) / 2;
    return POINT{left + 2, top + 182};
}

bool FirstLineShowsText(const ScreenDc& screen, const RECT& noteWindow) {
    // From a few pixels right of the text box's left edge (the caret blinks there) along its first
    // line: five digits and a blank, then double-byte characters, in a 14-pixel font.
    constexpr int kLeft = 13, kTop = 25, kWidth = 64, kHeight = 18;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return false;
    HDC memory = CreateCompatibleDC(screen.Get());
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, kWidth, kHeight, screen.Get(), noteWindow.left + kLeft, noteWindow.top + kTop, SRCCOPY);
    GdiFlush();
    int background = 0, dark = 0;
    const auto* pixels = static_cast<const DWORD*>(bits);
    for (int i = 0; i < kWidth * kHeight; ++i) {
        DWORD p = pixels[i];  // 0x00RRGGBB
        BYTE r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (RGB(r, g, b) == kTextBoxColor) ++background;
        else if (r < 128 && g < 128 && b < 128) ++dark;
    }
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    return background > kWidth * kHeight / 4 && dark >= 8;
}

}  // namespace note::bench
