#pragma once
// Thin helpers over the window manager's calls that controls and windows make: registering a
// class, making a control's child window, its frame styles, reading a window's text.
#include <windows.h>

#include <string>

#include "controls/Control.h"

namespace note {

// Makes a control's child window at its place; createParam reaches WM_NCCREATE.
HWND CreateChildWindow(const char* windowClass, const char* text, DWORD style, const ControlPlace& place,
                       void* createParam = nullptr);

// Registers a window class of this module once; true when it is (or already was) registered.
bool RegisterWindowClass(const char* name, WNDPROC proc, UINT style, HBRUSH background, HCURSOR cursor);

// Sets or clears the style bits of a window and lets the system recompute its frame.
void ApplyFrameStyles(HWND hwnd, DWORD addStyle, DWORD addExStyle);

// The frame styles a Border value adds (0 none .. 5 single line; other values add none).
void BorderStyles(int border, DWORD& style, DWORD& exStyle);

// The whole text of a window, however long.
std::string WindowText(HWND hwnd);

}  // namespace note
