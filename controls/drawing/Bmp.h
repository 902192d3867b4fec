#pragma once
// Pictures for labels and button images: the bytes of a BMP file turned into plain pixels,
// and the pixels turned into bitmaps that a DC can draw.
#include <windows.h>

#include <optional>
#include <vector>

#include "win/Bytes.h"
#include "win/GdiObject.h"

namespace note {

// Pixels top row first, each a COLORREF (0x00BBGGRR).
struct DecodedImage {
    int Width = 0;
    int Height = 0;
    std::vector<COLORREF> Pixels;
    COLORREF At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
};

// Uncompressed BMP files (BITMAPINFOHEADER or later headers) of 1, 4, 8, 24 or 32 bits per
// pixel, bottom-up or top-down; nothing for anything else or for truncated data.
std::optional<DecodedImage> DecodeBmp(const Bytes& file);

// Marks the pixels of the transparent colour; kTopLeftPixel takes the colour of the top-left pixel.
std::vector<bool> TransparencyMask(const DecodedImage& image, COLORREF transparent);

// A 32-bit top-down DIB section holding the pixels; masked pixels (when a mask is given) are black,
// as the SRCAND/SRCPAINT pair of a masked drawing needs.
Bitmap MakeColorBitmap(const DecodedImage& image, const std::vector<bool>* mask = nullptr);
// A monochrome bitmap, white where the mask is set and black elsewhere.
Bitmap MakeMaskBitmap(int width, int height, const std::vector<bool>& mask);

}  // namespace note
