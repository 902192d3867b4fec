#pragma once
// Thin helpers over the window manager's calls that every layer makes: registering a class, a
// window's frame styles, reading a window's text.
#include <windows.h>

#include <string>

namespace note {

// Registers a window class of this module once; true when it is (or already was) registered.
bool RegisterWindowClass(const char* name, WNDPROC proc, UINT style, HBRUSH background, HCURSOR cursor);

// Sets or clears the style bits of a window and lets the system recompute its frame.
void ApplyFrameStyles(HWND hwnd, DWORD addStyle, DWORD addExStyle);

// The whole text of a window, however long.
std::string WindowText(HWND hwnd);

}  // namespace note
