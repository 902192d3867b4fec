#pragma once
// Functions of system DLLs that only some uses of the program need (the common dialogs, sounds,
// tooltips, gradients), loaded from the system directory on first use so start-up maps none of them.
#include <windows.h>
#include <commdlg.h>

namespace note {

// The module of a system DLL, loaded from the system directory only (never the program's).
HMODULE SystemModule(const char* dll);

template <typename Function>
Function SystemFunction(const char* dll, const char* name) {
    HMODULE module = SystemModule(dll);
    return module ? reinterpret_cast<Function>(GetProcAddress(module, name)) : nullptr;
}

// Makes the common controls' window classes (tooltips) available; true when they are.
bool LoadCommonControls();

// ChooseFontA, ChooseColorA and PlaySoundA, each false when its DLL cannot be had.
BOOL ChooseFontFromSystem(CHOOSEFONTA& dialog);
BOOL ChooseColorFromSystem(CHOOSECOLORA& dialog);
BOOL PlaySoundFromSystem(const char* sound, HMODULE module, DWORD flags);
// GradientFill of msimg32.dll, FALSE when the DLL cannot be had. No window draws a gradient at
// start-up, and mapping the DLL there cost 2-4 ms under Wine.
BOOL GradientFillFromSystem(HDC dc, TRIVERTEX* vertices, ULONG vertexCount, void* pieces, ULONG pieceCount,
                            ULONG mode);

}  // namespace note
