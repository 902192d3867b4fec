/*
 * Drives another program from outside with plain Win32 calls: starts it, feeds the system's input
 * queue, and reads back its windows, the screen and its files. A test typically makes a Scratch,
 * starts the copied program through StartNote, acts with the mouse and key helpers, then compares
 * window text or file bytes. Input goes wherever the system's focus and cursor are, so the target
 * window must be up and focused first. Effects show in the other process a little later, so the
 * waits poll through WaitUntil. Process, Scratch and HeldFile clean up in their destructors; end a
 * Process before its Scratch, as Windows does not delete a running program's file.
 */
#include "tests/driver/Driver.h"

#include <shellapi.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/support/Folders.h"

namespace note::e2e {

// Wine shows the Unix root as drive Z: by default, so "/build/note.exe" becomes
// "Z:\build\note.exe". The path must be absolute: without the leading slash the result would be
// relative to the current directory on Z:.
std::string FromUnixPath(const std::string& unixPath) {
    std::string path = "Z:" + unixPath;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

std::string BuiltNoteExe() {
    const char* p = std::getenv("NOTE_EXE");
    // getenv gives null for an unset variable, which a std::string cannot be built from, so that
    // case becomes an empty path.
    return p ? FromUnixPath(p) : std::string();
}

std::string BuiltFixtureExe() {
    const char* p = std::getenv("NOTE_FIXTURE_EXE");
    return p ? FromUnixPath(p) : std::string();
}


namespace {
std::string TempDirectory() {
    char temp[MAX_PATH];
    DWORD length = GetTempPathA(MAX_PATH, temp);
    // GetTempPathA ends its path with a backslash and Scratch adds its own, so "C:\Temp\" is cut
    // to "C:\Temp".
    if (length > 0 && temp[length - 1] == '\\') temp[length - 1] = '\0';
    return temp;
}
}  // namespace

Scratch::Scratch(const std::string& programDirName, const std::string& exe)
    : Scratch(programDirName, exe, TempDirectory()) {}

Scratch::Scratch(const std::string& programDirName, const std::string& exe, const std::string& parentDir) {
    static int counter = 0;
    // The process id keeps test programs running side by side apart, and the counter keeps apart
    // the directories of one program: the second Scratch of process 412 gets "note-e2e-412-2".
    root_ = parentDir + "\\note-e2e-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
    // Process ids are used again, so a run that was cut short may have left a directory of this
    // very name; its old note must not reach the new test.
    test::RemoveTree(root_);
    // CreateDirectoryA makes one level only, so the root has to exist before the program directory
    // inside it.
    CreateDirectoryA(root_.c_str(), nullptr);
    programDir_ = root_ + "\\" + programDirName;
    CreateDirectoryA(programDir_.c_str(), nullptr);
    exe_ = programDir_ + "\\note.exe";
    // The program runs from a copy, so the note it writes beside its folder lands inside root_ and
    // is removed with it.
    CopyFileA(exe.c_str(), exe_.c_str(), FALSE);
}

Scratch::~Scratch() { test::RemoveTree(root_); }

Process::~Process() { Kill(); }

// Start overwrites pi_, so an object that has already started a process needs Kill before it is
// started again; otherwise the earlier handles are lost.
bool Process::Start(const std::string& exe, const std::string& arguments) {
    // The quotes keep a path with spaces together as the program's first argument: C:\my
    // dir\note.exe with the argument x becomes "C:\my dir\note.exe" x.
    std::string commandLine = "\"" + exe + "\"" + (arguments.empty() ? "" : " " + arguments);
    std::vector<char> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back('\0');
    STARTUPINFOA si{};
    si.cb = sizeof si;
    // Started from its own directory's parent, so nothing relies on the driver's directory.
    return CreateProcessA(exe.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_) != 0;
}

bool Process::Start(const std::wstring& exe) {
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    // CreateProcessW may write into its command line, so it gets the string's own modifiable
    // storage and never a literal.
    return CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_) != 0;
}

namespace {
// EnumWindows hands its callback a single pointer-sized value, so what to look for and what was
// found travel together in this struct.
struct WindowSearch {
    DWORD pid;
    const char* className;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<WindowSearch*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    // TRUE goes on to the next window and FALSE ends the enumeration. A window that exists but is
    // not yet shown is passed over, so a later poll can find it once it is visible.
    if (pid != s->pid || !IsWindowVisible(hwnd)) return TRUE;
    char name[64] = "";
    GetClassNameA(hwnd, name, sizeof name);
    if (s->className && lstrcmpA(name, s->className) != 0) return TRUE;
    s->found = hwnd;
    return FALSE;
}
}  // namespace

namespace {
struct TopLevelSearch {
    DWORD pid;
    // Borrowed from FindTopLevel's caller; it stays valid because EnumWindows returns only after
    // its last callback.
    const std::function<bool(HWND)>* test;
    HWND found;
};

BOOL CALLBACK MatchTopLevel(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<TopLevelSearch*>(lp);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner != s->pid || !IsWindowVisible(hwnd) || !(*s->test)(hwnd)) return TRUE;
    s->found = hwnd;
    return FALSE;
}
}  // namespace

// Looks once and does not wait; for a window still to come, call it from within WaitUntil.
HWND FindTopLevel(DWORD pid, const std::function<bool(HWND)>& test) {
    TopLevelSearch search{pid, &test, nullptr};
    EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string ClassOf(HWND hwnd) {
    char name[64] = "";
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

HWND Process::WaitForWindow(const char* className, DWORD timeoutMs) const {
    // One search serves all the polls: found stays null until a pass matches, so after a timeout
    // the same field gives the null result.
    WindowSearch search{pi_.dwProcessId, className, nullptr};
    WaitUntil(
        [&] {
            EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        timeoutMs);
    return search.found;
}

std::optional<DWORD> Process::WaitExit(DWORD timeoutMs) const {
    // The wait comes before the exit code is read, because GetExitCodeProcess reports 259
    // (STILL_ACTIVE) for a running process, which would look like a real code. A process that was
    // never started also gives nothing.
    if (!pi_.hProcess || WaitForSingleObject(pi_.hProcess, timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(pi_.hProcess, &code);
    return code;
}

// A process handle becomes signalled when the process ends, so a wait of zero that times out means
// it is still running.
bool Process::Running() const { return pi_.hProcess && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT; }

void Process::Kill() {
    if (!pi_.hProcess) return;
    if (Running()) {
        TerminateProcess(pi_.hProcess, 99);
        // TerminateProcess returns before the process is gone. Waiting lets its files be let go,
        // so that the Scratch tree can be removed afterwards.
        WaitForSingleObject(pi_.hProcess, 5000);
    }
    CloseHandle(pi_.hProcess);
    CloseHandle(pi_.hThread);
    // Cleared so that a later Kill, such as the destructor's, stops at its first check instead of
    // closing the handles twice.
    pi_ = {};
}

NoteUp StartNote(Process& note, const Scratch& scratch, DWORD timeoutMs) {
    return StartNoteAt(note, scratch.Exe(), timeoutMs);
}

// Gives both handles or two nulls, never one alone. The window and the focus are each waited for
// up to timeoutMs, so a failing start can take about twice that. After a failure the process may
// still be running; Kill or the destructor of note ends it.
NoteUp StartNoteAt(Process& note, const std::string& exe, DWORD timeoutMs) {
    if (!note.Start(exe)) return {};
    HWND window = note.WaitForWindow("NoteFormWindow", timeoutMs);
    HWND text = window ? FindWindowExA(window, nullptr, "Edit", nullptr) : nullptr;
    // The focus reaches the text box a moment after the window shows, and keys reach it only once
    // the note is also the system's foreground window (in a new session a moment later still).
    if (!text || !WaitUntil([&] { return FocusOf(window) == text && GetForegroundWindow() == window; }, timeoutMs, 5))
        return {};
    return {window, text};
}

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs, DWORD stepMs) {
    DWORD start = GetTickCount();
    for (;;) {
        // Tested before the clock, so the condition is tried at least once even with a timeout of
        // 0, and once more after the last sleep.
        if (condition()) return true;
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms. A condition that itself blocks is not cut short.
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(stepMs);
    }
}

namespace {
void Send(INPUT input) { SendInput(1, &input, sizeof input); }

INPUT KeyInput(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
}
}  // namespace

void MoveMouse(int x, int y) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    // Absolute positions run over 65536 steps across the primary screen. Rounding up makes the way
    // back land on the same pixel: at width 1920, x = 100 gives 3414, which scales back to 100.02,
    // while rounding down would give 3413 and pixel 99.
    in.mi.dx = (x * 65536 + cx - 1) / cx;
    in.mi.dy = (y * 65536 + cy - 1) / cy;
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    Send(in);
    Sleep(30);
}

// Acts wherever the cursor is at that moment, so MoveMouse has to come first.
void MouseButton(bool down) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    Send(in);
    Sleep(30);
}

void ClickAt(int x, int y) {
    MoveMouse(x, y);
    MouseButton(true);
    MouseButton(false);
}

void ClickAtOnce(int x, int y) {
    INPUT in[3] = {};
    int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    // The first event only moves; the press and the release follow at the same place.
    const DWORD buttons[3] = {0, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
    // Each event carries the place: a late report of an earlier cursor move must not move the press.
    for (int i = 0; i < 3; ++i) {
        in[i].type = INPUT_MOUSE;
        in[i].mi.dx = (x * 65536 + cx - 1) / cx;
        in[i].mi.dy = (y * 65536 + cy - 1) / cy;
        in[i].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons[i];
    }
    SendInput(3, in, sizeof in[0]);
}

POINT OnScreen(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    return p;
}

void ClickClient(HWND hwnd, int x, int y) {
    const POINT p = OnScreen(hwnd, x, y);
    ClickAt(p.x, p.y);
}

void KeyDown(WORD vk) { Send(KeyInput(vk, false)); }
void KeyUp(WORD vk) { Send(KeyInput(vk, true)); }

void PressKey(WORD vk) {
    KeyDown(vk);
    KeyUp(vk);
    Sleep(30);
}

void Chord(std::initializer_list<WORD> modifiers, WORD vk) {
    for (WORD m : modifiers) KeyDown(m);
    PressKey(vk);
    // Modifiers are let go in reverse order, after the key itself: Ctrl, Shift and a key end with
    // Shift up, then Ctrl up.
    for (auto it = modifiers.end(); it != modifiers.begin();) KeyUp(*--it);
    Sleep(30);
}

void CaretToEnd(HWND text) {
    // Set directly rather than by Ctrl+End: where the caret goes is not what these tests judge, and
    // once, under load, Ctrl+End reached the box as a plain End.
    const LRESULT length = SendMessageA(text, WM_GETTEXTLENGTH, 0, 0);
    SendMessageA(text, EM_SETSEL, static_cast<WPARAM>(length), length);
}

void TypeAscii(const std::string& text) {
    for (char c : text) {
        SHORT scan = VkKeyScanA(c);
        // VkKeyScanA puts the virtual key in the low byte and the modifiers in the high byte,
        // where bit 0 is Shift: 'A' on a US layout gives 0x0141, so Shift and key 0x41. Only Shift
        // is acted on, so the text must keep to characters the layout reaches with Shift at most.
        bool shift = (scan >> 8) & 1;
        if (shift) KeyDown(VK_SHIFT);
        PressKey(static_cast<WORD>(scan & 0xFF));
        if (shift) KeyUp(VK_SHIFT);
    }
    Sleep(50);
}

void TypeUnicode(const std::wstring& text) {
    for (wchar_t ch : text) {
        INPUT in[2] = {};
        for (int i = 0; i < 2; ++i) {
            in[i].type = INPUT_KEYBOARD;
            in[i].ki.wScan = ch;
            // With KEYEVENTF_UNICODE the UTF-16 unit itself travels in wScan and no virtual key is
            // set, so the keyboard layout plays no part.
            in[i].ki.dwFlags = KEYEVENTF_UNICODE | (i ? KEYEVENTF_KEYUP : 0);
        }
        SendInput(2, in, sizeof in[0]);
        Sleep(30);
    }
    Sleep(50);
}

void TypeAsciiAtOnce(const std::string& text) {
    std::vector<INPUT> keys;
    // Collects the events in order; "Ab" becomes Shift down, A down, A up, Shift up, B down, B up.
    auto add = [&keys](WORD vk, bool up) { keys.push_back(KeyInput(vk, up)); };
    for (char c : text) {
        if (c == '\n') {
            add(VK_RETURN, false);
            add(VK_RETURN, true);
            continue;
        }
        const SHORT scan = VkKeyScanA(c);
        const bool shift = (scan >> 8) & 1;
        if (shift) add(VK_SHIFT, false);
        add(static_cast<WORD>(scan & 0xFF), false);
        add(static_cast<WORD>(scan & 0xFF), true);
        if (shift) add(VK_SHIFT, true);
    }
    if (!keys.empty()) SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof keys[0]);
}

bool PutClipboardText(const std::string& text) {
    // The clipboard takes data only from an owner window; the data stays once that window is gone.
    HWND owner = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (!owner) return false;
    bool put = false;
    // Another program may have the clipboard open for a moment.
    if (WaitUntil([&] { return OpenClipboard(owner) != FALSE; }, 2000, 10)) {
        // SetClipboardData needs movable memory, and CF_TEXT ends at a zero byte, hence the extra
        // one.
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        if (memory) {
            char* bytes = static_cast<char*>(GlobalLock(memory));
            memcpy(bytes, text.c_str(), text.size() + 1);
            GlobalUnlock(memory);
        }
        // EmptyClipboard must come first: it makes our window the clipboard's owner. Once
        // SetClipboardData succeeds the memory belongs to the system, so it is freed below only
        // when the text was not put.
        put = memory && EmptyClipboard() && SetClipboardData(CF_TEXT, memory);
        if (memory && !put) GlobalFree(memory);
        CloseClipboard();
    }
    DestroyWindow(owner);
    return put;
}

COLORREF ScreenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return c;
}

RECT WindowRect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

namespace {
// GetFocus and GetActiveWindow see only the caller's own input queue, so the other thread's state
// is asked for by its id. The struct starts zeroed, so a failed call reads as no focus. The window
// must still exist, as thread id 0 would ask about the foreground thread instead.
GUITHREADINFO ThreadInfo(HWND topLevel) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(topLevel, nullptr), &info);
    return info;
}
}  // namespace

HWND FocusOf(HWND topLevel) { return ThreadInfo(topLevel).hwndFocus; }
HWND ActiveOf(HWND topLevel) { return ThreadInfo(topLevel).hwndActive; }

std::string WindowText(HWND hwnd) {
    LRESULT length = SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0);
    // One place more for the terminator, which WM_GETTEXT writes but does not count: for "ab" the
    // buffer is 3 and got is 2. SendMessageA waits as long as the window's thread takes to answer.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    LRESULT got = SendMessageA(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(got));
    return text;
}

std::optional<std::string> WindowTextWithin(HWND hwnd, DWORD timeoutMs) {
    DWORD_PTR length = 0;
    // Each of the two messages may use the full timeoutMs, so the call can take up to twice that;
    // a thread the system already counts as hung ends it sooner.
    if (!SendMessageTimeoutA(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &length)) return std::nullopt;
    std::string text(static_cast<size_t>(length) + 1, '\0');
    DWORD_PTR got = 0;
    if (!SendMessageTimeoutA(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]), SMTO_ABORTIFHUNG,
                             timeoutMs, &got))
        return std::nullopt;
    text.resize(static_cast<size_t>(got));
    return text;
}

std::optional<std::string> ReadBytes(const std::string& path) {
    // Sharing deletion too: a save's rename keeps the file it moved in open for deletion a moment
    // after the name is the note's, and a reader that shares less would find it held. And a save
    // keeps its new file open, sharing no reads, for a moment after it has the note's name
    // (it marks the file as a live writer's until then): a reader waits that out, as the note's
    // own reads wait out a holder, for about a second.
    for (int attempt = 0;; ++attempt) {
        HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (f != INVALID_HANDLE_VALUE) return test::ReadToEnd(f);
        // Only a sharing violation is waited out; a missing file, say, returns at once. Fifty
        // sleeps of 20 ms make up the second.
        if (GetLastError() != ERROR_SHARING_VIOLATION || attempt == 50) return std::nullopt;
        Sleep(20);
    }
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
    // Empties an existing file and shares nothing, so it fails while another handle is open on the
    // file.
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    BOOL ok = WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(f);
    // The count is compared as well, so a write cut short counts as a failure.
    return ok && written == bytes.size();
}

// True for a directory as well as for a file.
bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool AppendBytes(const std::string& path, const std::string& bytes) {
    // FILE_APPEND_DATA without general write access puts the bytes at the file's end with no seek.
    HANDLE f = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    BOOL ok = WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    // CloseHandle stands first so that it runs whatever the write gave.
    return CloseHandle(f) && ok && written == bytes.size();
}

bool ReplaceBytes(const std::string& path, const std::string& bytes) {
    // Written in the same directory, hence on the same volume, as a rename without the copy flag
    // cannot cross volumes.
    const std::string beside = path + ".another-program";
    if (!WriteBytes(beside, bytes)) return false;
    if (MoveFileExA(beside.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    DeleteFileA(beside.c_str());
    return false;
}

HeldFile::HeldFile(const std::string& path)
    : handle_(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {}

std::string HeldFile::Content() const {
    std::string bytes;
    // Rewinds first, so repeated calls each read the whole file. The marker text keeps a failed
    // read apart from an empty file.
    if (!Held() || SetFilePointer(handle_, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return "<unread>";
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(handle_, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
    return bytes;
}

void HeldFile::Release() {
    if (Held()) CloseHandle(handle_);
    // Makes a second Release, such as the destructor's, do nothing.
    handle_ = INVALID_HANDLE_VALUE;
}

std::string SmallFileSystem() {
    const char* tmpfs = std::getenv("NOTE_TMPFS");
    return tmpfs ? tmpfs : "";
}

std::string FillFileSystem(const std::string& dir, ULONGLONG keep) {
    ULARGE_INTEGER freeBytes{};
    if (!GetDiskFreeSpaceExA(dir.c_str(), &freeBytes, nullptr, nullptr) || freeBytes.QuadPart <= keep) return "";
    const std::string filler = dir + "\\Note-filler";
    // With 1,000,000 bytes free and keep at 4096 the filler is 995,904 bytes. It is built in
    // memory first, so this suits only a small file system. The caller deletes the filler to get
    // the space back.
    if (!WriteBytes(filler, std::string(static_cast<size_t>(freeBytes.QuadPart - keep), 'f'))) return "";
    return filler;
}

bool TouchFile(const std::string& path) {
    // The right to write attributes is enough to set times, so no access to the file's data is
    // asked for.
    HANDLE f = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // The null creation and access times are left as they are; only the write time changes.
    BOOL ok = SetFileTime(f, nullptr, nullptr, &now);
    return CloseHandle(f) && ok;
}

}  // namespace note::e2e

namespace note::e2e {

HWND WaitForMessageBox(const Process& process, DWORD timeoutMs) { return process.WaitForWindow("#32770", timeoutMs); }

std::wstring DialogTexts(HWND dialog) {
    std::wstring all;
    // Each search resumes after the child found last, until none is left. The texts are joined
    // with nothing between them, so look for a phrase within one of them.
    for (HWND child = FindWindowExW(dialog, nullptr, L"Static", nullptr); child;
         child = FindWindowExW(dialog, child, L"Static", nullptr)) {
        wchar_t text[2048] = L"";
        SendMessageW(child, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(text));
        all += text;
    }
    return all;
}

HWND WaitForNotice(const Process& process, DWORD timeoutMs) { return process.WaitForWindow(kNoticeClass, timeoutMs); }

std::wstring NoticeText(HWND notice) {
    // Uses the wide messages so that Chinese text does not depend on the ANSI code page.
    const LRESULT length = SendMessageW(notice, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
    const LRESULT got = SendMessageW(notice, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return text;
}

POINT NoticeCloseMark(HWND notice) {
    // The mark is a 16-pixel square 4 pixels in from the client area's top right corner.
    RECT client{};
    GetClientRect(notice, &client);
    // In a client area 400 pixels wide the square spans x 380 to 396, so its centre is at 388, 12.
    POINT mark{client.right - 4 - 8, 4 + 8};
    ClientToScreen(notice, &mark);
    return mark;
}

}  // namespace note::e2e
