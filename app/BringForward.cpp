#include "app/BringForward.h"

namespace note {

HWND WindowToBringForward(HWND note) {
    if (!note || IsWindowEnabled(note)) return note;
    DWORD thread = GetWindowThreadProcessId(note, nullptr);
    // Top-level windows in stacking order, topmost first.
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        // A notice that never takes the keyboard is not what a start brings forward.
        const bool takesKeys = !(GetWindowLongPtrA(w, GWL_EXSTYLE) & WS_EX_NOACTIVATE);
        if (w != note && GetWindowThreadProcessId(w, nullptr) == thread && IsWindowVisible(w) && IsWindowEnabled(w) &&
            takesKeys)
            return w;
    }
    return note;
}

bool BringForward(HWND note) {
    // A note being destroyed is hidden first: its copy is ending, whatever else is left of it.
    if (!note || !IsWindow(note) || !IsWindowVisible(note)) return false;
    if (IsIconic(note)) ShowWindow(note, SW_RESTORE);
    SetForegroundWindow(WindowToBringForward(note));
    return true;
}

}  // namespace note
