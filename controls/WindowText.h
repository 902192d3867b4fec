#pragma once
#include <windows.h>

#include <string>

namespace note {

// The whole text of a window, however long.
std::string WindowText(HWND hwnd);

}  // namespace note
