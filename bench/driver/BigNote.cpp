#include "bench/driver/BigNote.h"

#include <windows.h>

#include <cstdio>

namespace note::bench {

std::string MakeBigNote(std::size_t minBytes) {
    constexpr int kCharsPerLine = 33;
    // Rows 0xB0-0xD6 of GB2312 are fully assigned, 94 characters each.
    constexpr int kRows = 0xD6 - 0xB0 + 1;
    std::string text;
    text.reserve(minBytes + kBigNoteLineBytes);
    int next = 0;
    for (int line = 1; text.size() < minBytes; ++line) {
        char number[8];
        std::snprintf(number, sizeof number, "%05d ", line % 100000);
        text += number;
        for (int i = 0; i < kCharsPerLine; ++i, ++next) {
            text += static_cast<char>(0xB0 + (next / 94) % kRows);
            text += static_cast<char>(0xA1 + next % 94);
        }
        text += "\r\n";
    }
    return text;
}

std::size_t WideLength(const std::string& ansi) {
    int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

}  // namespace note::bench
