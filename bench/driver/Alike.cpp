#include "bench/driver/Alike.h"

#include <windows.h>

#include <cstdio>

#include "bench/driver/Screen.h"
#include "bench/driver/Watch.h"
#include "tests/driver/Driver.h"

namespace note::bench {

namespace {

// Classes the system makes; any other is the program's own, listed by its class style, not its name
// (another process can read a class's style, but under Wine not its brush or cursor).
const char* const kSystemClasses[] = {"Edit",    "Button", "Static", "ComboBox", "ListBox",
                                      "ScrollBar", "#32770", "IME", "OleMainThreadWndClass", "tooltips_class32"};

std::string ClassOf(HWND hwnd) {
    char name[128] = "";
    GetClassNameA(hwnd, name, sizeof name);
    for (const char* system : kSystemClasses) {
        if (lstrcmpiA(name, system) == 0) return name;
    }
    char own[64];
    std::snprintf(own, sizeof own, "own class (style %#lx)", GetClassLongA(hwnd, GCL_STYLE));
    return own;
}

// The caption in UTF-8, so the results file reads the same as the rest of the output.
std::string Text(HWND hwnd) {
    wchar_t text[256] = L"";
    DWORD_PTR got = 0;
    SendMessageTimeoutW(hwnd, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 5000, &got);
    char utf8[1024] = "";
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
    return utf8;
}

// One line: kind, class, styles, place in the parent's client area (the screen for a top-level
// window), and what belongs to the kind.
std::string Line(const char* kind, HWND hwnd, bool caption) {
    RECT r = e2e::WindowRect(hwnd);
    HWND parent = GetAncestor(hwnd, GA_PARENT);
    if (parent && parent != GetDesktopWindow() && (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD)) {
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    }
    char line[512];
    std::snprintf(line, sizeof line, "%s id %d: %s, style %#lx, ex %#lx, at %ld,%ld %ldx%ld%s", kind,
                  GetDlgCtrlID(hwnd), ClassOf(hwnd).c_str(), GetWindowLongA(hwnd, GWL_STYLE),
                  GetWindowLongA(hwnd, GWL_EXSTYLE), r.left, r.top, r.right - r.left, r.bottom - r.top,
                  IsWindowVisible(hwnd) ? ", visible" : "");
    std::string out = line;
    if (caption) out += ", caption \"" + Text(hwnd) + "\"";
    return out;
}

struct TopLevels {
    DWORD pid;
    std::vector<HWND> windows;
};

BOOL CALLBACK CollectTopLevel(HWND hwnd, LPARAM param) {
    auto* top = reinterpret_cast<TopLevels*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner == top->pid) top->windows.push_back(hwnd);
    return TRUE;
}

std::vector<std::string> Listing(DWORD pid, HWND note) {
    std::vector<std::string> lines;
    TopLevels top{pid, {}};
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&top));
    for (HWND w : top.windows) {
        std::string line = Line("top-level", w, w != note);
        if (w == note) {
            DWORD_PTR big = 0, small = 0;
            SendMessageTimeoutA(w, WM_GETICON, ICON_BIG, 0, SMTO_NORMAL, 5000, &big);
            SendMessageTimeoutA(w, WM_GETICON, ICON_SMALL, 0, SMTO_NORMAL, 5000, &small);
            line += std::string(" (the note") + (big ? ", big icon" : "") + (small ? ", small icon" : "") + ")";
        }
        lines.push_back(line);
    }
    // Message-only windows: their captions carry each program's own class name, so they are left out.
    for (HWND w = FindWindowExA(HWND_MESSAGE, nullptr, nullptr, nullptr); w;
         w = FindWindowExA(HWND_MESSAGE, w, nullptr, nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid) lines.push_back(Line("message-only", w, false));
    }
    // The children from the top of the stack down; the text box's text is compared by the runs.
    for (HWND c = GetWindow(note, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char name[16] = "";
        GetClassNameA(c, name, sizeof name);
        bool edit = lstrcmpiA(name, "Edit") == 0;
        std::string line = Line("child", c, !edit);
        if (edit) {
            DWORD_PTR limit = 0;
            SendMessageTimeoutA(c, EM_GETLIMITTEXT, 0, 0, SMTO_NORMAL, 5000, &limit);
            line += ", text limit " + std::to_string(limit);
        }
        lines.push_back(line);
    }
    return lines;
}

struct Seen {
    std::vector<std::string> listing;
    std::vector<DWORD> pixels;
    int width = 0;
    std::string error;
};

Seen Look(const TextProgram& program, const std::string& text) {
    Seen seen;
    e2e::Scratch scratch("Note", program.exe);
    if (!e2e::WriteBytes(scratch.NotePath(), text)) {
        seen.error = "cannot write the note file";
        return seen;
    }
    e2e::Process process;
    if (!process.Start(scratch.Exe())) {
        seen.error = "CreateProcess failed";
        return seen;
    }
    ScreenDc screen;
    LoadedText loaded = WaitForText(process, program.windowClass, text.size(), true, screen);
    if (!loaded.error.empty()) {
        seen.error = loaded.error;
    } else {
        // Once the program waits for input, and a little longer for late paints, as the footprint runs do.
        WaitForInputIdle(process.Handle(), 5000);
        Sleep(300);
        seen.listing = Listing(process.Id(), loaded.window);
        RECT r = e2e::WindowRect(loaded.window);
        seen.pixels = Capture(screen, r);
        seen.width = r.right - r.left;
    }
    HWND window = loaded.window;
    if (window) PostMessageA(window, WM_CLOSE, 0, 0);
    if (!window || !process.WaitExit(10000)) process.Kill();
    return seen;
}

}  // namespace

WindowsAlike CompareWindows(const TextProgram& a, const TextProgram& b, const std::string& text) {
    WindowsAlike alike;
    Seen seenA = Look(a, text), seenB = Look(b, text);
    if (!seenA.error.empty() || !seenB.error.empty()) {
        alike.error = !seenA.error.empty() ? "A: " + seenA.error : "B: " + seenB.error;
        return alike;
    }
    alike.a = seenA.listing;
    alike.b = seenB.listing;
    if (seenA.width == seenB.width) alike.changedColumns = ChangedColumns(seenA.pixels, seenB.pixels, seenA.width);
    return alike;
}

void PrintWindowsAlike(const WindowsAlike& alike, const std::string& nameA, const std::string& nameB) {
    if (!alike.error.empty()) {
        std::printf("  windows not compared: %s\n", alike.error.c_str());
        return;
    }
    std::printf("  windows of A (%s), in the order the system lists them; '*' marks a line B (%s) has not:\n",
                nameA.c_str(), nameB.c_str());
    for (size_t i = 0; i < alike.a.size(); ++i) {
        bool same = i < alike.b.size() && alike.b[i] == alike.a[i];
        std::printf("  %c %s\n", same ? ' ' : '*', alike.a[i].c_str());
        if (!same && i < alike.b.size()) std::printf("    B: %s\n", alike.b[i].c_str());
    }
    for (size_t i = alike.a.size(); i < alike.b.size(); ++i) std::printf("  * B only: %s\n", alike.b[i].c_str());
    std::printf("  pixels of the window: %d columns differ (a blinking caret takes up to 2)\n", alike.changedColumns);
    std::fflush(stdout);
}

}  // namespace note::bench
