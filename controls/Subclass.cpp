#include "controls/Subclass.h"

namespace note {

namespace {
const char kSubclassProp[] = "NoteSubclass";

struct SubclassRecord {
    WNDPROC original;
    SubclassProc proc;
    DWORD_PTR data;
    bool lastHandedOn = false;  // the subclass passed WM_NCDESTROY to the class itself
};

SubclassRecord* RecordOf(HWND hwnd) { return static_cast<SubclassRecord*>(GetPropA(hwnd, kSubclassProp)); }

LRESULT CALLBACK Thunk(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    SubclassRecord* record = RecordOf(hwnd);
    if (!record) return DefWindowProcA(hwnd, msg, wParam, lParam);
    if (msg != WM_NCDESTROY) return record->proc(hwnd, msg, wParam, lParam, 0, record->data);
    // The last message: the subclass still sees it, then the window gets its own procedure back.
    // The class tears down on it, so it must get it once: from the subclass, or else from here.
    LRESULT result = record->proc(hwnd, msg, wParam, lParam, 0, record->data);
    if (RecordOf(hwnd) != record) return result;  // the subclass let go and handed it on itself
    const WNDPROC original = record->original;
    const bool handedOn = record->lastHandedOn;
    Unsubclass(hwnd);
    return handedOn ? result : CallWindowProcA(original, hwnd, msg, wParam, lParam);
}
}  // namespace

bool Subclass(HWND hwnd, SubclassProc proc, DWORD_PTR data) {
    if (RecordOf(hwnd)) return false;
    auto* record = new SubclassRecord{nullptr, proc, data};
    SetPropA(hwnd, kSubclassProp, record);
    record->original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Thunk)));
    return true;
}

void Unsubclass(HWND hwnd) {
    SubclassRecord* record = RecordOf(hwnd);
    if (!record) return;
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(record->original));
    RemovePropA(hwnd, kSubclassProp);
    delete record;
}

LRESULT CallOriginalProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Once unsubclassed (a subclass may let go during its last message) the window's own procedure is back.
    SubclassRecord* record = RecordOf(hwnd);
    if (record && msg == WM_NCDESTROY) record->lastHandedOn = true;
    WNDPROC original = record ? record->original : reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
    return CallWindowProcA(original, hwnd, msg, wParam, lParam);
}

}  // namespace note
