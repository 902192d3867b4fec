#include "controls/ChildWindow.h"

namespace note {

HWND CreateChildWindow(const char* windowClass, const char* text, DWORD style, const ControlPlace& place,
                       void* createParam) {
    const RECT& r = place.rect;
    return CreateWindowExA(0, windowClass, text, style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                           place.parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(place.id)),
                           GetModuleHandleA(nullptr), createParam);
}

void BorderStyles(ControlBorder border, DWORD& style, DWORD& exStyle) {
    style = 0;
    exStyle = 0;
    switch (border) {
    case ControlBorder::Sunken: exStyle = WS_EX_CLIENTEDGE; break;
    case ControlBorder::Raised: exStyle = WS_EX_DLGMODALFRAME; break;
    case ControlBorder::ShallowSunken: exStyle = WS_EX_STATICEDGE; break;
    case ControlBorder::Framed: exStyle = WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME; break;
    case ControlBorder::SingleLine: style = WS_BORDER; break;
    default: break;
    }
}

}  // namespace note
