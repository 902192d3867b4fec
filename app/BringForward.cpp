#include "app/BringForward.h"

namespace note {

HWND WindowToBringForward(HWND note) {
    if (!note || IsWindowEnabled(note)) return note;
    DWORD thread = GetWindowThreadProcessId(note, nullptr);
    // Top-level windows in stacking order, topmost first.
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w != note && GetWindowThreadProcessId(w, nullptr) == thread && IsWindowVisible(w) && IsWindowEnabled(w))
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
