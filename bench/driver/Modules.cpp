#include "bench/driver/Modules.h"

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <map>

#include "bench/driver/Screen.h"
#include "tests/driver/Driver.h"

namespace note::bench {

namespace {

// Module base name (lower case) to image size, once the paper has painted.
std::map<std::string, DWORD> LoadedModules(const std::string& exe) {
    std::map<std::string, DWORD> modules;
    e2e::Scratch scratch("Note", exe);
    e2e::Process process;
    if (!process.Start(scratch.Exe())) return modules;
    ScreenDc screen;
    e2e::WaitUntil([&] { return screen.Pixel(PaperPoint()) == kPaperColor; }, 15000, 5);
    WaitForInputIdle(process.Handle(), 5000);
    Sleep(300);
    HMODULE handles[512];
    DWORD needed = 0;
    if (EnumProcessModules(process.Handle(), handles, sizeof handles, &needed)) {
        for (DWORD i = 0; i < needed / sizeof(HMODULE) && i < 512; ++i) {
            char name[MAX_PATH] = "";
            MODULEINFO info{};
            GetModuleBaseNameA(process.Handle(), handles[i], name, MAX_PATH);
            GetModuleInformation(process.Handle(), handles[i], &info, sizeof info);
            CharLowerA(name);
            modules[name] = info.SizeOfImage;
        }
    }
    HWND window = GetAncestor(WindowFromPoint(PaperPoint()), GA_ROOT);
    PostMessageA(window, WM_CLOSE, 0, 0);
    if (!process.WaitExit(10000)) process.Kill();
    e2e::WaitUntil([&] { return screen.Pixel(PaperPoint()) != kPaperColor; }, 3000, 5);
    return modules;
}

}  // namespace

void PrintExtraModules(const std::string& exe, const std::string& referenceExe) {
    auto mine = LoadedModules(exe);
    auto reference = LoadedModules(referenceExe);
    std::printf("\n== Modules loaded after start-up: %zu against %zu ==\n", mine.size(), reference.size());
    DWORD total = 0;
    for (const auto& [name, size] : mine) {
        if (reference.count(name)) continue;
        std::printf("  only in A: %-24s %7lu KB image\n", name.c_str(), size / 1024);
        total += size;
    }
    std::printf("  images only in A: %lu KB\n", total / 1024);
    for (const auto& [name, size] : reference) {
        if (!mine.count(name)) std::printf("  only in B: %s\n", name.c_str());
    }
    std::fflush(stdout);
}

}  // namespace note::bench
