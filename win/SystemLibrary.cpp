/*
 * Each wrapper finds its function by name when it is called: SystemFunction gets the module from
 * SystemModule and casts the export to the wrapper's signature. The pointer is called only when it
 * is non-null, so a DLL or export that cannot be found gives the same FALSE as a call that fails.
 * No module is freed here, which keeps the resolved pointers valid.
 */
#include "win/SystemLibrary.h"

#include <commctrl.h>

#include <string>

namespace note {

HMODULE SystemModule(const char* dll) {
    if (HMODULE loaded = GetModuleHandleA(dll)) return loaded;
    char directory[MAX_PATH];
    UINT length = GetSystemDirectoryA(directory, MAX_PATH);
    // GetSystemDirectoryA returns 0 on failure and the size it needs when the buffer is too small,
    // so only a length below MAX_PATH means the buffer holds a path.
    if (length == 0 || length >= MAX_PATH) return nullptr;
    return LoadLibraryA((std::string(directory, length) + "\\" + dll).c_str());
}

bool LoadCommonControls() {
    auto init = SystemFunction<BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*)>("comctl32.dll", "InitCommonControlsEx");
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES};
    return init && init(&classes);
}

BOOL ChooseFontFromSystem(CHOOSEFONTA& dialog) {
    auto choose = SystemFunction<BOOL(WINAPI*)(CHOOSEFONTA*)>("comdlg32.dll", "ChooseFontA");
    return choose && choose(&dialog);
}

BOOL ChooseColorFromSystem(CHOOSECOLORA& dialog) {
    auto choose = SystemFunction<BOOL(WINAPI*)(CHOOSECOLORA*)>("comdlg32.dll", "ChooseColorA");
    return choose && choose(&dialog);
}

BOOL PlaySoundFromSystem(const char* sound, HMODULE module, DWORD flags) {
    auto play = SystemFunction<BOOL(WINAPI*)(const char*, HMODULE, DWORD)>("winmm.dll", "PlaySoundA");
    return play && play(sound, module, flags);
}

BOOL GradientFillFromSystem(HDC dc, TRIVERTEX* vertices, ULONG vertexCount, void* pieces, ULONG pieceCount,
                            ULONG mode) {
    using Fill = BOOL(WINAPI*)(HDC, TRIVERTEX*, ULONG, void*, ULONG, ULONG);
    auto fill = SystemFunction<Fill>("msimg32.dll", "GradientFill");
    return fill && fill(dc, vertices, vertexCount, pieces, pieceCount, mode);
}

}  // namespace note
