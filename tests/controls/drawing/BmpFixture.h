#pragma once
// Small BMP files written by hand for the tests of the picture and image decoding.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "controls/font/StoredFont.h"

namespace note::test {

// A BMP of the given bit depth. For 24 and 32 bits pixels are COLORREFs; for 1, 4 and 8 bits
// they are palette indexes. Rows are given top first and stored bottom-up unless topDown.
inline Bytes MakeBmp(int width, int height, int bits, const std::vector<uint32_t>& pixels,
                     const std::vector<COLORREF>& palette = {}, bool topDown = false) {
    const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    const uint32_t paletteBytes = static_cast<uint32_t>(palette.size() * 4);
    const uint32_t dataAt = 14 + 40 + paletteBytes;
    Bytes b(dataAt + stride * height, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<uint32_t>(b.size()));
    put32(10, dataAt);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(topDown ? -height : height));
    b[26] = 1;
    b[28] = static_cast<unsigned char>(bits);
    put32(46, static_cast<uint32_t>(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i) {
        b[54 + i * 4] = GetBValue(palette[i]);
        b[54 + i * 4 + 1] = GetGValue(palette[i]);
        b[54 + i * 4 + 2] = GetRValue(palette[i]);
    }
    for (int y = 0; y < height; ++y) {
        const size_t row = dataAt + stride * static_cast<size_t>(topDown ? y : height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
            if (bits >= 24) {
                const size_t at = row + static_cast<size_t>(x) * (bits / 8);
                b[at] = GetBValue(p);
                b[at + 1] = GetGValue(p);
                b[at + 2] = GetRValue(p);
            } else {
                const size_t bit = static_cast<size_t>(x) * bits;
                b[row + bit / 8] |= static_cast<unsigned char>(p << (8 - bits - bit % 8));
            }
        }
    }
    return b;
}

}  // namespace note::test
