/*
 * Reads a window's text into a buffer sized from its reported length, then trims it to the count
 * actually copied.
 */
#include "controls/WindowText.h"

namespace note {

std::string WindowText(HWND hwnd) {
    const int length = GetWindowTextLengthA(hwnd);
    if (length <= 0) return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int got = GetWindowTextA(hwnd, &text[0], length + 1);
    text.resize(static_cast<size_t>(got < 0 ? 0 : got));
    return text;
}

}  // namespace note
