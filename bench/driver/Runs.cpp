#include "bench/driver/Runs.h"

#include <windows.h>
#include <psapi.h>

#include "bench/driver/BigNote.h"
#include "bench/driver/Clock.h"
#include "bench/driver/Screen.h"
#include "tests/e2e/driver/Driver.h"

namespace note::bench {

using e2e::Process;
using e2e::Scratch;

namespace {

Measure Failed(const std::string& why) { return Measure{{}, why}; }

// Polls every millisecond: the figures are a few hundred ms, the usual 20 ms step would blur them.
template <typename Condition>
bool PollUntil(Condition condition, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        if (condition()) return true;
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(1);
    }
}

HWND VisibleWindowOf(DWORD pid, const char* className) {
    for (HWND w = FindWindowExA(nullptr, nullptr, className, nullptr); w;
         w = FindWindowExA(nullptr, w, className, nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid && IsWindowVisible(w)) return w;
    }
    return nullptr;
}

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

// How much wrapping the edit control did: its width in pixels and its count of visual lines.
std::vector<double> EditShape(HWND edit) {
    RECT r{};
    GetClientRect(edit, &r);
    DWORD_PTR lines = 0;
    SendMessageTimeoutA(edit, EM_GETLINECOUNT, 0, 0, SMTO_NORMAL, 30000, &lines);
    return {static_cast<double>(r.right - r.left), static_cast<double>(lines)};
}

LRESULT TextLengthA(HWND edit) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(edit, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 30000, &length)) return -1;
    return static_cast<LRESULT>(length);
}

struct LoadedNote {
    HWND window = nullptr, edit = nullptr;
    std::string error;
};

// Waits for the note window and for the whole text in its text box, painted when asked. The note
// fills its text box before it first shows, so a visible note with the wrong length is a failure.
LoadedNote WaitForLoadedNote(const Process& note, size_t length, bool painted, const ScreenDc& screen) {
    LoadedNote loaded;
    DWORD seen = 0;
    LRESULT last = 0;
    PollUntil(
        [&] {
            if (!loaded.window) {
                loaded.window = VisibleWindowOf(note.Id(), kNoteClass);
                if (!loaded.window) return !note.Running();
                loaded.edit = FindWindowExA(loaded.window, nullptr, "Edit", nullptr);
                seen = GetTickCount();
                if (!loaded.edit) return true;
            }
            last = TextLengthA(loaded.edit);
            if (last != static_cast<LRESULT>(length)) return GetTickCount() - seen > 3000;
            return !painted || FirstLineShowsText(screen, e2e::WindowRect(loaded.window));
        },
        60000);
    if (!loaded.window) loaded.error = note.Running() ? "no note window within 60 s" : "the note exited at start-up";
    else if (!loaded.edit) loaded.error = "the note window has no text box";
    else if (last != static_cast<LRESULT>(length))
        loaded.error = "the text box holds " + std::to_string(last) + " bytes after start-up, not " +
                       std::to_string(length) + " (is the note file loaded?)";
    else if (painted && !FirstLineShowsText(screen, e2e::WindowRect(loaded.window)))
        loaded.error = "the text box's first line never showed the text";
    return loaded;
}

}  // namespace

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

Measure FootprintRun(const std::string& exe) {
    Scratch scratch("Note", exe);
    ScreenDc screen;
    if (!PaperIsClear(screen)) return Failed("the paper pixel still shows an earlier window");
    Process process;
    if (!process.Start(scratch.Exe())) return Failed("CreateProcess failed");
    if (!PollUntil([&] { return screen.Pixel(PaperPoint()) == kPaperColor; }, 15000) || !PaperIsFrom(process.Id()))
        return Failed("the paper never showed");
    // Start-up is over once the program waits for input; a little longer lets late paints finish.
    WaitForInputIdle(process.Handle(), 5000);
    Sleep(300);
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process.Handle(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters))
        return Failed("GetProcessMemoryInfo failed");
    std::string closed = Close(process, PaperWindow());
    if (!closed.empty()) return Failed(closed);
    return Measure{{counters.PeakWorkingSetSize / 1024.0, counters.WorkingSetSize / 1024.0}, ""};
}

Measure NoteLoadRun(const std::string& noteExe, const std::string& text) {
    Scratch scratch("Note", noteExe);
    if (!e2e::WriteBytes(scratch.NotePath(), text)) return Failed("cannot write the note file");
    ScreenDc screen;
    if (!PaperIsClear(screen)) return Failed("the paper pixel still shows an earlier window");
    Process note;
    Stopwatch clock;
    if (!note.Start(scratch.Exe())) return Failed("CreateProcess failed");
    LoadedNote loaded = WaitForLoadedNote(note, text.size(), true, screen);
    double ms = clock.ElapsedMs();
    if (!loaded.error.empty()) return Failed(loaded.error);
    if (e2e::WindowText(loaded.edit) != text) return Failed("the text box does not hold the note file's bytes");
    std::vector<double> shape = EditShape(loaded.edit);
    std::string closed = Close(note, loaded.window);
    if (!closed.empty()) return Failed(closed);
    return Measure{{ms, shape[0], shape[1]}, ""};
}

namespace {
// Notepad keeps its window's place and size under this key and writes them back when it exits.
void SetNotepadWindowWidth(int width) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Notepad", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    const char* names[] = {"iWindowPosX", "iWindowPosY", "iWindowPosDX", "iWindowPosDY"};
    if (width <= 0) {
        for (const char* name : names) RegDeleteValueA(key, name);
    } else {
        DWORD values[] = {40, 40, static_cast<DWORD>(width), 300};
        for (int i = 0; i < 4; ++i)
            RegSetValueExA(key, names[i], 0, REG_DWORD, reinterpret_cast<const BYTE*>(&values[i]), sizeof(DWORD));
    }
    RegCloseKey(key);
}
}  // namespace

Measure NotepadLoadRun(const std::string& text, int windowWidth) {
    SetNotepadWindowWidth(windowWidth);
    Scratch scratch;
    if (!e2e::WriteBytes(scratch.NotePath(), text)) return Failed("cannot write the note file");
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    std::string notepadExe = std::string(system) + "\\notepad.exe";
    size_t wide = WideLength(text);
    Process notepad;
    HWND window = nullptr, edit = nullptr;
    DWORD_PTR length = 0;
    Stopwatch clock;
    if (!notepad.Start(notepadExe, "\"" + scratch.NotePath() + "\"")) return Failed("cannot start " + notepadExe);
    bool loaded = PollUntil(
        [&] {
            if (!edit) {
                window = VisibleWindowOf(notepad.Id(), "Notepad");
                if (window) edit = FindWindowExA(window, nullptr, "Edit", nullptr);
                if (!edit) return !notepad.Running();
            }
            if (!SendMessageTimeoutW(edit, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 30000, &length)) return false;
            return length >= wide;
        },
        60000);
    double ms = clock.ElapsedMs();
    if (!loaded || !edit)
        return Failed("notepad's edit control holds " + std::to_string(length) + " characters, not " +
                      std::to_string(wide));
    // Word wrap on: notepad's edit has neither a horizontal scroll bar nor horizontal scrolling.
    bool wraps = (GetWindowLongA(edit, GWL_STYLE) & (WS_HSCROLL | ES_AUTOHSCROLL)) == 0;
    std::vector<double> shape = EditShape(edit);
    std::string closed = Close(notepad, window);
    if (!closed.empty()) return Failed(closed);
    if (!wraps) return Failed("word wrap is off (set fWrap under HKCU\\Software\\Microsoft\\Notepad)");
    return Measure{{ms, shape[0], shape[1]}, ""};
}

Measure SaveRun(const std::string& noteExe, const std::string& text) {
    Scratch scratch("Note", noteExe);
    if (!e2e::WriteBytes(scratch.NotePath(), text)) return Failed("cannot write the note file");
    ScreenDc screen;
    if (!PaperIsClear(screen)) return Failed("the paper pixel still shows an earlier window");
    Process note;
    if (!note.Start(scratch.Exe())) return Failed("CreateProcess failed");
    LoadedNote loaded = WaitForLoadedNote(note, text.size(), false, screen);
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
    bool exited = WaitForSingleObject(note.Handle(), 30000) == WAIT_OBJECT_0;
    double ms = clock.ElapsedMs();
    if (!exited) {
        note.Kill();
        return Failed("the note did not exit within 30 s of Esc");
    }
    auto saved = e2e::ReadBytes(scratch.NotePath());
    if (!saved || *saved != "x" + text)
        return Failed("the note file after Esc holds " + std::to_string(saved ? saved->size() : 0) +
                      " bytes, not the edited " + std::to_string(text.size() + 1));
    return Measure{{ms}, ""};
}

}  // namespace note::bench
