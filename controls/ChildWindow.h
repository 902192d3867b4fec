#pragma once
// Making a control's child window at its place, and the frame styles of its Border setting.
#include <windows.h>

#include "controls/Control.h"

namespace note {

// The values are the Border setting's numbers, a text box's and a label's alike. GradientFrame is
// the label's own: it paints that frame itself, and the value adds no frame style.
enum class ControlBorder {
    None = 0,
    Sunken = 1,
    Raised = 2,
    ShallowSunken = 3,
    Framed = 4,
    SingleLine = 5,
    GradientFrame = 6
};

// Makes a control's child window at its place; createParam reaches WM_NCCREATE.
HWND CreateChildWindow(const char* windowClass, const char* text, DWORD style, const ControlPlace& place,
                       void* createParam = nullptr);

// The frame styles a Border value adds (none for None, GradientFrame and any other value).
void BorderStyles(ControlBorder border, DWORD& style, DWORD& exStyle);

}  // namespace note
