#pragma once
// The end-to-end driver: starts the real program from a scratch directory, acts on it as a person
// would (SendInput mouse and keys) and reads only what a person or the file system can see.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace note::e2e {

// A Windows path for a Unix path handed in through the environment.
std::string FromUnixPath(const std::string& unixPath);
// note.exe as built (NOTE_EXE), or the framework's fixture program (NOTE_FIXTURE_EXE).
std::string BuiltNoteExe();
std::string BuiltFixtureExe();

// A fresh directory per test: <scratch>\Note\note.exe, so the note file is <scratch>\Note内容.txt.
class Scratch {
public:
    explicit Scratch(const std::string& programDirName = "Note", const std::string& exe = BuiltNoteExe());
    // The same, made inside parentDir (e.g. a small file system) instead of the temporary directory.
    Scratch(const std::string& programDirName, const std::string& exe, const std::string& parentDir);
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::string& Root() const { return root_; }
    const std::string& ProgramDir() const { return programDir_; }
    const std::string& Exe() const { return exe_; }
    // The program directory immediately followed by 内容.txt.
    std::string NotePath() const { return programDir_ + "内容.txt"; }

private:
    std::string root_, programDir_, exe_;
};

class Process {
public:
    Process() = default;
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool Start(const std::string& exe, const std::string& arguments = "");
    // The same for a path the ANSI code page may not spell.
    bool Start(const std::wstring& exe);
    // The first visible top-level window of the process with the given class (any when null).
    HWND WaitForWindow(const char* className = "NoteFormWindow", DWORD timeoutMs = 10000) const;
    // The exit code, or nothing when the process is still running after the timeout.
    std::optional<DWORD> WaitExit(DWORD timeoutMs = 10000) const;
    bool Running() const;
    void Kill();
    DWORD Id() const { return pi_.dwProcessId; }
    HANDLE Handle() const { return pi_.hProcess; }
    HANDLE MainThread() const { return pi_.hThread; }

private:
    PROCESS_INFORMATION pi_{};
};

// The note's window and text box, once it is up with the keyboard focus in its text box.
struct NoteUp {
    HWND window = nullptr;
    HWND text = nullptr;
};
// Starts note.exe from the scratch directory; nulls when it does not come up in time. A start takes
// about a second here, and now and then over ten with all of ./test's sessions running at once.
constexpr DWORD kNoteUpTimeoutMs = 30000;
NoteUp StartNote(Process& note, const Scratch& scratch, DWORD timeoutMs = kNoteUpTimeoutMs);
// The same for a copy of the program at another path.
NoteUp StartNoteAt(Process& note, const std::string& exe, DWORD timeoutMs = kNoteUpTimeoutMs);

// Polls until the condition holds; false after the timeout.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 5000, DWORD stepMs = 20);

// Input, as a person gives it.
void MoveMouse(int x, int y);
void MouseButton(bool down);
void ClickAt(int x, int y);
// Move, press and release in one input batch with no pauses, for long runs of clicks; the caller
// waits for the click's effect instead.
void ClickAtOnce(int x, int y);
// A point of a window's client area on the screen, and a click there.
POINT OnScreen(HWND hwnd, int x, int y);
void ClickClient(HWND hwnd, int x, int y);
void KeyDown(WORD vk);
void KeyUp(WORD vk);
void PressKey(WORD vk);
// A key with modifiers held, e.g. Chord({VK_SHIFT}, VK_TAB).
void Chord(std::initializer_list<WORD> modifiers, WORD vk);
void TypeAscii(const std::string& text);
// Puts the caret of a text box after its last character, so what is typed next goes at the end.
void CaretToEnd(HWND text);
void TypeUnicode(const std::wstring& text);
// The keys of ASCII text ('\n' as Enter) in one input batch with no pauses, for long runs of typing;
// the caller waits for the text to arrive instead.
void TypeAsciiAtOnce(const std::string& text);
// The clipboard left holding this text (CF_TEXT), as a copy in another program leaves it.
bool PutClipboardText(const std::string& text);

// What can be seen.
COLORREF ScreenPixel(int x, int y);
RECT WindowRect(HWND hwnd);
HWND FocusOf(HWND topLevel);
HWND ActiveOf(HWND topLevel);
std::string WindowText(HWND hwnd);  // WM_GETTEXT, which also reads another process's EDIT
// The same, or nothing when the window's thread does not answer within the time.
std::optional<std::string> WindowTextWithin(HWND hwnd, DWORD timeoutMs);

// A visible top-level window of the process that passes the test, or null.
HWND FindTopLevel(DWORD pid, const std::function<bool(HWND)>& test);
std::string ClassOf(HWND hwnd);

// A message box (dialog class #32770) of the process, once visible; null after the timeout.
HWND WaitForMessageBox(const Process& process, DWORD timeoutMs = 5000);
// All the static texts of a dialog, one after another, as UTF-16.
std::wstring DialogTexts(HWND dialog);

// The window class of the note's notices (the small windows at the note that never take the
// keyboard).
inline constexpr char kNoticeClass[] = "NoteNotice";
// A notice of the note, once visible; null after the timeout. Its text is its caption, a blank line, then its message.
HWND WaitForNotice(const Process& process, DWORD timeoutMs = 10000);
std::wstring NoticeText(HWND notice);
// Where a person clicks to close a notice: the centre of its "×", in screen coordinates.
POINT NoticeCloseMark(HWND notice);

// Files.
std::optional<std::string> ReadBytes(const std::string& path);
bool WriteBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
// What other programs do to a file: add to its end, replace it with a new file renamed over it (as
// an editor's careful save does), set its write time to now (as `touch` does). A missing file is made.
bool AppendBytes(const std::string& path, const std::string& bytes);
bool ReplaceBytes(const std::string& path, const std::string& bytes);
bool TouchFile(const std::string& path);

// A file held open with no sharing, as a scanner or another editor may hold it.
class HeldFile {
public:
    explicit HeldFile(const std::string& path);
    ~HeldFile() { Release(); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }
    // The file's bytes, read through the hold.
    std::string Content() const;
    void Release();

private:
    HANDLE handle_;
};

// The small file system the test session mounts as root (NOTE_TMPFS), or empty.
std::string SmallFileSystem();
// Fills the file system of `dir` until less than `keep` bytes are free; the filler's path, or empty.
std::string FillFileSystem(const std::string& dir, ULONGLONG keep);

}  // namespace note::e2e
