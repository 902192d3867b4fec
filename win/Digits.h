#pragma once
// Decimal digits of a number as text, without the library's formatted printing
// (std::to_wstring brings 28 KB into note.exe).
#include <cstddef>
#include <string>

namespace note {

// At least `width` digits, zeros in front.
inline std::wstring Digits(unsigned value, size_t width = 1) {
    std::wstring text;
    do {
        text.insert(text.begin(), static_cast<wchar_t>(L'0' + value % 10));
        value /= 10;
    } while (value != 0 || text.size() < width);
    return text;
}

}  // namespace note
