#include "bench/driver/Runs.h"

#include <windows.h>
#include <psapi.h>

#include "bench/driver/BigNote.h"
#include "bench/driver/Clock.h"
#include "bench/driver/Screen.h"
#include "bench/driver/Watch.h"
#include "tests/driver/Driver.h"

namespace note::bench {

using e2e::Process;
using e2e::Scratch;

namespace {

Measure Failed(const std::string& why) { return Measure{{}, why}; }

// The edit control fills at some MB a second under Wine; a big note gets a bound to match.
DWORD LoadBoundMs(size_t bytes) { return 60000 + static_cast<DWORD>(bytes / (1024 * 1024)) * 8000; }

// The window of an earlier run is gone from the screen, so the next paper pixel is the new one's.
bool PaperIsClear(const ScreenDc& screen) {
    return PollUntil([&] { return screen.Pixel(PaperPoint()) != kPaperColor; }, 3000);
}

bool PaperIsFrom(DWORD pid) {
    HWND at = WindowFromPoint(PaperPoint());
    DWORD owner = 0;
    if (at) GetWindowThreadProcessId(GetAncestor(at, GA_ROOT), &owner);
    return owner == pid;
}

std::string Close(Process& process, HWND window, DWORD timeoutMs = 30000) {
    PostMessageA(window, WM_CLOSE, 0, 0);
    if (process.WaitExit(timeoutMs)) return "";
    process.Kill();
    return "did not exit after WM_CLOSE";
}

// The top-level window of the paper pixel, or null.
HWND PaperWindow() { return GetAncestor(WindowFromPoint(PaperPoint()), GA_ROOT); }

// Notepad keeps its window's place and size and its font under this key.
const char kNotepadKey[] = "Software\\Microsoft\\Notepad";

void SetDword(HKEY key, const char* name, DWORD value) {
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

std::string NotepadExe() {
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    return std::string(system) + "\\notepad.exe";
}

// Notepad's first line: its edit control's client area from a few pixels in, on the window colour.
RECT NotepadFirstLine(HWND edit) {
    POINT origin{0, 0};
    ClientToScreen(edit, &origin);
    return RECT{origin.x + 5, origin.y + 1, origin.x + 5 + 64, origin.y + 1 + 18};
}

}  // namespace

HWND VisibleWindowOf(DWORD pid, const char* className) {
    for (HWND w = FindWindowExA(nullptr, nullptr, className, nullptr); w;
         w = FindWindowExA(nullptr, w, className, nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid && IsWindowVisible(w)) return w;
    }
    return nullptr;
}

LRESULT TextLengthA(HWND edit) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(edit, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 30000, &length)) return -1;
    return static_cast<LRESULT>(length);
}

LRESULT TextLengthW(HWND edit) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(edit, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 30000, &length)) return -1;
    return static_cast<LRESULT>(length);
}

LoadedText WaitForText(const Process& process, const char* windowClass, size_t length, bool painted,
                       const ScreenDc& screen) {
    LoadedText loaded;
    DWORD seen = 0;
    LRESULT last = 0;
    bool paint = painted && length > 0;
    PollUntil(
        [&] {
            if (!loaded.window) {
                loaded.window = VisibleWindowOf(process.Id(), windowClass);
                if (!loaded.window) return !process.Running();
                loaded.edit = FindWindowExA(loaded.window, nullptr, "Edit", nullptr);
                seen = GetTickCount();
                if (!loaded.edit) return true;
            }
            last = TextLengthA(loaded.edit);
            if (last != static_cast<LRESULT>(length)) return GetTickCount() - seen > 3000;
            if (!paint) return screen.Pixel(PaperPoint()) == kPaperColor;
            return FirstLineShowsText(screen, e2e::WindowRect(loaded.window));
        },
        LoadBoundMs(length));
    if (!loaded.window) {
        loaded.error = process.Running() ? "no window within the bound" : "the program exited at start-up";
    } else if (!loaded.edit) {
        loaded.error = "the window has no EDIT";
    } else if (last != static_cast<LRESULT>(length)) {
        loaded.error = "the EDIT holds " + std::to_string(last) + " bytes after start-up, not " +
                       std::to_string(length) + " (is the note file loaded?)";
    } else if (paint && !FirstLineShowsText(screen, e2e::WindowRect(loaded.window))) {
        loaded.error = "the EDIT's first line never showed the text";
    } else if (!paint && screen.Pixel(PaperPoint()) != kPaperColor) {
        loaded.error = "the paper never showed";
    }
    return loaded;
}

std::vector<double> EditShape(HWND edit) {
    RECT r{};
    GetClientRect(edit, &r);
    DWORD_PTR lines = 0, second = 0, first = 0, secondAt = 0;
    SendMessageTimeoutA(edit, EM_GETLINECOUNT, 0, 0, SMTO_NORMAL, 30000, &lines);
    double lineHeight = 0;
    if (lines >= 2 && SendMessageTimeoutA(edit, EM_LINEINDEX, 1, 0, SMTO_NORMAL, 30000, &second) &&
        SendMessageTimeoutA(edit, EM_POSFROMCHAR, 0, 0, SMTO_NORMAL, 30000, &first) &&
        SendMessageTimeoutA(edit, EM_POSFROMCHAR, second, 0, SMTO_NORMAL, 30000, &secondAt)) {
        lineHeight = static_cast<short>(HIWORD(secondAt)) - static_cast<short>(HIWORD(first));
    }
    return {static_cast<double>(r.right - r.left), static_cast<double>(lines), lineHeight};
}

Measure StartUpRun(const std::string& exe) {
    Scratch scratch("Note", exe);
    ScreenDc screen;
    if (!PaperIsClear(screen)) return Failed("the paper pixel still shows an earlier window");
    Process process;
    Stopwatch clock;
    if (!process.Start(scratch.Exe())) return Failed("CreateProcess failed");
    bool shown = PollUntil([&] { return screen.Pixel(PaperPoint()) == kPaperColor || !process.Running(); }, 15000);
    double ms = clock.ElapsedMs();
    if (!shown || !process.Running()) return Failed("the paper never showed");
    if (!PaperIsFrom(process.Id())) return Failed("the paper pixel belongs to another program's window");
    std::string closed = Close(process, PaperWindow());
    if (!closed.empty()) return Failed(closed);
    return Measure{{ms}, ""};
}

Measure FootprintRun(const std::string& exe, const char* windowClass, const std::string& text) {
    Scratch scratch("Note", exe);
    if (!e2e::WriteBytes(scratch.NotePath(), text)) return Failed("cannot write the note file");
    ScreenDc screen;
    if (!PaperIsClear(screen)) return Failed("the paper pixel still shows an earlier window");
    Process process;
    if (!process.Start(scratch.Exe())) return Failed("CreateProcess failed");
    HWND window = nullptr;
    if (text.empty()) {
        // The bare window has no EDIT: without a text, the paper is the sign for every program.
        if (!PollUntil([&] { return screen.Pixel(PaperPoint()) == kPaperColor || !process.Running(); }, 15000) ||
            !PaperIsFrom(process.Id()))
            return Failed("the paper never showed");
        window = PaperWindow();
    } else {
        LoadedText loaded = WaitForText(process, windowClass, text.size(), true, screen);
        if (!loaded.error.empty()) return Failed(loaded.error);
        window = loaded.window;
    }
    if (!PaperIsFrom(process.Id())) return Failed("the paper pixel belongs to another program's window");
    // Start-up is over once the program waits for input; a little longer lets late paints finish.
    WaitForInputIdle(process.Handle(), 5000);
    Sleep(300);
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process.Handle(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters))
        return Failed("GetProcessMemoryInfo failed");
    std::string closed = Close(process, window);
    if (!closed.empty()) return Failed(closed);
    return Measure{{counters.PeakWorkingSetSize / 1024.0, counters.WorkingSetSize / 1024.0}, ""};
}

Measure TextUpRun(const TextProgram& program, const std::string& text) {
    Scratch scratch("Note", program.exe);
    if (!e2e::WriteBytes(scratch.NotePath(), text)) return Failed("cannot write the note file");
    ScreenDc screen;
    if (!PaperIsClear(screen)) return Failed("the paper pixel still shows an earlier window");
    Process process;
    Stopwatch clock;
    if (!process.Start(scratch.Exe())) return Failed("CreateProcess failed");
    LoadedText loaded = WaitForText(process, program.windowClass, text.size(), true, screen);
    double ms = clock.ElapsedMs();
    if (!loaded.error.empty()) return Failed(loaded.error);
    if (e2e::WindowText(loaded.edit) != text) return Failed("the EDIT does not hold the note file's bytes");
    std::vector<double> shape = EditShape(loaded.edit);
    std::string closed = Close(process, loaded.window);
    if (!closed.empty()) return Failed(closed);
    return Measure{{ms, shape[0], shape[1], shape[2]}, ""};
}

void SetNotepadLook(NotepadSize size) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kNotepadKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    SetDword(key, "fWrap", 1);
    // 10.5 points is 14 pixels at 96 dots per inch; the face and character set as the note's box asks.
    SetDword(key, "iPointSize", 105);
    SetDword(key, "lfWeight", FW_NORMAL);
    SetDword(key, "lfCharSet", DEFAULT_CHARSET);
    SetDword(key, "lfQuality", PROOF_QUALITY);
    SetDword(key, "lfItalic", 0);
    SetDword(key, "lfUnderline", 0);
    SetDword(key, "lfStrikeOut", 0);
    RegSetValueExA(key, "lfFaceName", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);
    const char* names[] = {"iWindowPosX", "iWindowPosY", "iWindowPosDX", "iWindowPosDY"};
    if (size.width <= 0) {
        for (const char* name : names) RegDeleteValueA(key, name);
    } else {
        DWORD values[] = {40, 40, static_cast<DWORD>(size.width), static_cast<DWORD>(size.height)};
        for (int i = 0; i < 4; ++i) SetDword(key, names[i], values[i]);
    }
    RegCloseKey(key);
}

namespace {
struct NotepadUp {
    HWND window = nullptr, edit = nullptr;
};
NotepadUp WaitForNotepad(const Process& notepad, size_t wide, bool painted, const ScreenDc& screen, DWORD boundMs,
                         LRESULT& length) {
    NotepadUp up;
    COLORREF background = GetSysColor(COLOR_WINDOW);
    PollUntil(
        [&] {
            if (!up.edit) {
                up.window = VisibleWindowOf(notepad.Id(), "Notepad");
                if (up.window) up.edit = FindWindowExA(up.window, nullptr, "Edit", nullptr);
                if (!up.edit) return !notepad.Running();
            }
            length = TextLengthW(up.edit);
            if (length < static_cast<LRESULT>(wide)) return false;
            return !painted || AreaShowsText(screen, NotepadFirstLine(up.edit), background);
        },
        boundMs);
    return up;
}
}  // namespace

NotepadSize NotepadSizeFor(int clientWidth, int clientHeight) {
    NotepadSize size{240, 300};
    for (int attempt = 0; attempt < 3; ++attempt) {
        SetNotepadLook(size);
        Scratch scratch;
        if (!e2e::WriteBytes(scratch.NotePath(), "x")) return size;
        Process notepad;
        ScreenDc screen;
        LRESULT length = 0;
        if (!notepad.Start(NotepadExe(), "\"" + scratch.NotePath() + "\"")) return size;
        NotepadUp up = WaitForNotepad(notepad, 1, false, screen, 30000, length);
        if (!up.edit) return size;
        RECT r{};
        GetClientRect(up.edit, &r);
        Close(notepad, up.window);
        int dx = clientWidth - (r.right - r.left), dy = clientHeight - (r.bottom - r.top);
        if (dx == 0 && dy == 0) break;
        size.width += dx;
        size.height += dy;
    }
    SetNotepadLook(size);
    return size;
}

Measure NotepadLoadRun(const std::string& text, NotepadSize size) {
    SetNotepadLook(size);
    Scratch scratch;
    if (!e2e::WriteBytes(scratch.NotePath(), text)) return Failed("cannot write the note file");
    size_t wide = WideLength(text);
    Process notepad;
    ScreenDc screen;
    LRESULT length = 0;
    Stopwatch clock;
    if (!notepad.Start(NotepadExe(), "\"" + scratch.NotePath() + "\"")) return Failed("cannot start notepad");
    NotepadUp up = WaitForNotepad(notepad, wide, true, screen, LoadBoundMs(text.size()), length);
    double ms = clock.ElapsedMs();
    if (!up.edit || length < static_cast<LRESULT>(wide))
        return Failed("notepad's edit control holds " + std::to_string(length) + " characters, not " +
                      std::to_string(wide));
    if (!AreaShowsText(screen, NotepadFirstLine(up.edit), GetSysColor(COLOR_WINDOW)))
        return Failed("notepad's first line never showed the text");
    // Word wrap on: notepad's edit has neither a horizontal scroll bar nor horizontal scrolling.
    bool wraps = (GetWindowLongA(up.edit, GWL_STYLE) & (WS_HSCROLL | ES_AUTOHSCROLL)) == 0;
    std::vector<double> shape = EditShape(up.edit);
    std::string closed = Close(notepad, up.window);
    if (!closed.empty()) return Failed(closed);
    if (!wraps) return Failed("word wrap is off (fWrap under HKCU\\Software\\Microsoft\\Notepad)");
    return Measure{{ms, shape[0], shape[1], shape[2]}, ""};
}

Measure SaveRun(const std::string& noteExe, const std::string& text) {
    Scratch scratch("Note", noteExe);
    if (!e2e::WriteBytes(scratch.NotePath(), text)) return Failed("cannot write the note file");
    ScreenDc screen;
    if (!PaperIsClear(screen)) return Failed("the paper pixel still shows an earlier window");
    Process note;
    if (!note.Start(scratch.Exe())) return Failed("CreateProcess failed");
    LoadedText loaded = WaitForText(note, kNoteClass, text.size(), false, screen);
    if (!loaded.error.empty()) return Failed(loaded.error);
    SetForegroundWindow(loaded.window);
    if (!e2e::WaitUntil([&] { return e2e::FocusOf(loaded.window) == loaded.edit; }))
        return Failed("the text box never had the focus");
    e2e::TypeAscii("x");
    if (!e2e::WaitUntil([&] { return TextLengthA(loaded.edit) == static_cast<LRESULT>(text.size() + 1); }))
        return Failed("the typed character did not reach the text box");
    Sleep(200);
    Stopwatch clock;
    e2e::KeyDown(VK_ESCAPE);
    e2e::KeyUp(VK_ESCAPE);
    bool exited = WaitForSingleObject(note.Handle(), 60000) == WAIT_OBJECT_0;
    double ms = clock.ElapsedMs();
    if (!exited) {
        note.Kill();
        return Failed("the note did not exit within 60 s of Esc");
    }
    auto saved = e2e::ReadBytes(scratch.NotePath());
    if (!saved || saved->size() != text.size() + 1 || (*saved)[0] != 'x' || saved->compare(1, text.size(), text) != 0)
        return Failed("the note file after Esc holds " + std::to_string(saved ? saved->size() : 0) +
                      " bytes, not the edited " + std::to_string(text.size() + 1));
    return Measure{{ms}, ""};
}

}  // namespace note::bench
