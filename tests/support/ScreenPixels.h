#pragma once
// The screen's pixels, for the unit and end-to-end tests alike.
#include <windows.h>

#include <vector>

namespace note::test {

// The pixels of a rectangle of the screen (screen coordinates), row by row, as COLORREFs.
std::vector<COLORREF> ReadScreen(const RECT& r);

}  // namespace note::test
