#pragma once
// Making a control's child window at its place, and the frame styles of its Border setting.
#include <windows.h>

#include "controls/Control.h"

namespace note {

// Makes a control's child window at its place; createParam reaches WM_NCCREATE.
HWND CreateChildWindow(const char* windowClass, const char* text, DWORD style, const ControlPlace& place,
                       void* createParam = nullptr);

// The frame styles a Border value adds (0 none .. 5 single line; other values add none).
void BorderStyles(int border, DWORD& style, DWORD& exStyle);

}  // namespace note
