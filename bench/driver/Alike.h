#pragma once
// Whether two programs make the same windows at start-up, as another process sees them: each is
// started from a scratch folder with the same note, and once it is idle its windows are listed
// (class, class style and brush, styles, place, caption, stacking, icons) and its window's pixels
// read from the screen.
#include <string>
#include <vector>

#include "bench/driver/Runs.h"

namespace note::bench {

struct WindowsAlike {
    std::vector<std::string> a, b;  // the listings, one line per window
    int changedColumns = -1;        // columns of the window whose pixels differ; -1 when not compared
    std::string error;              // a program that could not be started or listed
    // The same listing, and pixels that differ in at most the two columns a blinking caret takes.
    bool Same() const { return error.empty() && a == b && changedColumns >= 0 && changedColumns <= 2; }
};

WindowsAlike CompareWindows(const TextProgram& a, const TextProgram& b, const std::string& text);
// The listing of A with the lines that differ from B's marked, then the pixel verdict.
void PrintWindowsAlike(const WindowsAlike& alike, const std::string& nameA, const std::string& nameB);

}  // namespace note::bench
