#pragma once
// Classic subclassing of a standard control: the control's own procedure sees each message first
// and hands on what it does not handle to the class's procedure. (The common controls library
// offers the same, but loading it at start-up costs the note a sixth of its start-up time.)
#include <windows.h>

namespace note {

using SubclassProc = LRESULT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM, UINT_PTR id, DWORD_PTR data);

// Puts proc in front of the window's procedure; data is handed to every call. One per window.
bool Subclass(HWND hwnd, SubclassProc proc, DWORD_PTR data);
// Puts the window's own procedure back (also done by itself after WM_NCDESTROY).
void Unsubclass(HWND hwnd);
// The class's own handling of a message, for the subclass procedure to call.
LRESULT CallOriginalProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace note
