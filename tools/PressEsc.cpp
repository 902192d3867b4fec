// Closes a running note the way a person would: brings it to the front and presses Esc.
// Used by ./run when there is no display to show the note on.
#include <windows.h>

int main() {
    HWND note = FindWindowA("NoteFormWindow", nullptr);
    if (!note) return 1;
    SetForegroundWindow(note);
    INPUT keys[2] = {};
    for (int i = 0; i < 2; ++i) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = VK_ESCAPE;
        keys[i].ki.dwFlags = i ? KEYEVENTF_KEYUP : 0;
    }
    SendInput(2, keys, sizeof keys[0]);
    DWORD pid = 0;
    GetWindowThreadProcessId(note, &pid);
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    DWORD waited = process ? WaitForSingleObject(process, 10000) : WAIT_FAILED;
    return waited == WAIT_OBJECT_0 ? 0 : 2;
}
