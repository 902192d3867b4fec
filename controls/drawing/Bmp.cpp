/*
 * Decodes BMP bytes into top-down COLORREF pixels and builds GDI bitmaps from them. DecodeBmp
 * checks the headers and the extent of the data before it reads a pixel. TransparencyMask then
 * compares the pixels with a key colour, and the result can go to both MakeColorBitmap and
 * MakeMaskBitmap, which index it row by row like the pixels.
 */
#include "controls/drawing/Bmp.h"

#include <cstdint>
#include <cstring>

#include "win/Colors.h"

namespace note {

namespace {
// Reads little-endian bytes at any alignment without a bounds check, so callers must have checked
// the size. The top byte is made unsigned before the shift, as 0x80 or more would otherwise reach
// the sign bit of an int.
uint32_t Read32(const Bytes& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t Read16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

constexpr size_t kFileHeader = 14;
}  // namespace

std::optional<DecodedImage> DecodeBmp(const Bytes& file) {
    // The file header and the smallest info header make 54 bytes, which covers every fixed offset
    // read below.
    if (file.size() < kFileHeader + 40 || file[0] != 'B' || file[1] != 'M') return std::nullopt;
    const uint32_t dataAt = Read32(file, 10);
    const uint32_t headerSize = Read32(file, kFileHeader);
    if (headerSize < 40 || kFileHeader + headerSize > file.size()) return std::nullopt;
    const int32_t width = static_cast<int32_t>(Read32(file, kFileHeader + 4));
    const int32_t rawHeight = static_cast<int32_t>(Read32(file, kFileHeader + 8));
    const uint16_t bits = Read16(file, kFileHeader + 14);
    const uint32_t compression = Read32(file, kFileHeader + 16);
    uint32_t paletteCount = Read32(file, kFileHeader + 32);
    // INT32_MIN is refused because negating it for a top-down image would overflow.
    if (compression != BI_RGB || width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
    const bool topDown = rawHeight < 0;
    const int32_t height = topDown ? -rawHeight : rawHeight;
    // The limit also bounds the arithmetic below: at 32 bits per pixel, stride times height is at
    // most 2^30.
    if (width > 16384 || height > 16384) return std::nullopt;

    std::vector<COLORREF> palette;
    if (bits <= 8) {
        // A count of zero stands for the full table, and a larger count than the pixel bits can
        // index is cut to that size.
        if (paletteCount == 0 || paletteCount > (1u << bits)) paletteCount = 1u << bits;
        const size_t paletteAt = kFileHeader + headerSize;
        if (paletteAt + paletteCount * 4 > file.size()) return std::nullopt;
        for (uint32_t i = 0; i < paletteCount; ++i) {
            const size_t at = paletteAt + i * 4;  // blue, green, red, reserved
            palette.push_back(RGB(file[at + 2], file[at + 1], file[at]));
        }
    }
    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, or 15 bytes, and take 16.
    const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    // The offset is checked first, so the subtraction cannot wrap below zero.
    if (dataAt > file.size() || stride * height > file.size() - dataAt) return std::nullopt;

    DecodedImage image;
    image.Width = width;
    image.Height = height;
    image.Pixels.resize(static_cast<size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y) {
        const size_t row = dataAt + stride * static_cast<size_t>(topDown ? y : height - 1 - y);
        for (int32_t x = 0; x < width; ++x) {
            COLORREF c = 0;
            if (bits >= 24) {
                const size_t at = row + static_cast<size_t>(x) * (bits / 8);
                c = RGB(file[at + 2], file[at + 1], file[at]);
            } else {
                const size_t bit = static_cast<size_t>(x) * bits;
                const unsigned byte = file[row + bit / 8];
                // The leftmost pixel sits in the highest bits. With 4 bits per pixel, x = 2 reads
                // byte 1 shifted by 4, its high half, and x = 3 reads the same byte unshifted, its
                // low half.
                const unsigned index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                // The palette may be shorter than the index range, and one index beyond it rejects
                // the whole image.
                if (index >= palette.size()) return std::nullopt;
                c = palette[index];
            }
            image.Pixels[static_cast<size_t>(y) * width + x] = c;
        }
    }
    return image;
}

std::vector<bool> TransparencyMask(const DecodedImage& image, COLORREF transparent) {
    std::vector<bool> mask(image.Pixels.size(), false);
    if (image.Pixels.empty()) return mask;
    // Decoded pixels have a zero top byte, so the key's top byte is cleared to let the exact
    // comparison match.
    const COLORREF key = transparent == kTopLeftPixel ? image.Pixels.front() : (transparent & 0x00FFFFFF);
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = image.Pixels[i] == key;
    return mask;
}

Bitmap MakeColorBitmap(const DecodedImage& image, const std::vector<bool>* mask) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image.Width;
    // A negative height makes the section top-down, so pixel i goes straight to out[i].
    info.bmiHeader.biHeight = -image.Height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    Bitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits) return Bitmap();
    auto* out = static_cast<uint32_t*>(bits);
    for (size_t i = 0; i < image.Pixels.size(); ++i) {
        const COLORREF c = image.Pixels[i];
        const bool hidden = mask && (*mask)[i];
        // The DIB holds 0x00RRGGBB while a COLORREF is 0x00BBGGRR, so red and blue swap: pure red
        // 0x000000FF is stored as 0x00FF0000. A mask must have an entry for each pixel.
        out[i] = hidden ? 0 : (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
    GdiFlush();
    return bitmap;
}

Bitmap MakeMaskBitmap(int width, int height, const std::vector<bool>& mask) {
    const size_t stride = ((static_cast<size_t>(width) + 15) / 16) * 2;  // monochrome rows are WORD-aligned
    std::vector<unsigned char> rows(stride * height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The highest bit is the leftmost pixel: x = 10 sets 0x20 in byte 1 of its row.
            if (mask[static_cast<size_t>(y) * width + x]) rows[y * stride + x / 8] |= 0x80 >> (x % 8);
        }
    }
    return Bitmap(CreateBitmap(width, height, 1, 1, rows.data()));
}

}  // namespace note
