#include "bench/driver/Keys.h"

#include "bench/driver/BigNote.h"
#include "bench/driver/Clock.h"
#include "bench/driver/Screen.h"
#include "bench/driver/Watch.h"
#include "tests/driver/Driver.h"

namespace note::bench {

namespace {
// A 14-pixel m is eight or more columns wide, and shifts a whole line of text; the caret, at its old
// and its new place, changes at most four.
constexpr int kChangedColumns = 6;

Measure Failed(const std::string& why) { return Measure{{}, why}; }
}  // namespace

void SendKeyPress(WORD vk) {
    INPUT in[2] = {};
    for (int i = 0; i < 2; ++i) {
        in[i].type = INPUT_KEYBOARD;
        in[i].ki.wVk = vk;
        in[i].ki.dwFlags = i ? KEYEVENTF_KEYUP : 0;
    }
    SendInput(2, in, sizeof in[0]);
}

KeySession::KeySession() = default;
KeySession::~KeySession() = default;  // the process is killed: notepad would ask to save

std::unique_ptr<KeySession> KeySession::StartText(const TextProgram& program, const std::string& text,
                                                  std::string& error, int left, int top,
                                                  const std::string& parentDir) {
    std::unique_ptr<KeySession> s(new KeySession);
    s->scratch_ = parentDir.empty() ? std::make_unique<e2e::Scratch>("Note", program.exe)
                                    : std::make_unique<e2e::Scratch>("Note", program.exe, parentDir);
    s->process_ = std::make_unique<e2e::Process>();
    s->windowClass_ = program.windowClass;
    if (!e2e::WriteBytes(s->scratch_->NotePath(), text)) error = "cannot write the note file";
    else if (!s->process_->Start(s->scratch_->Exe())) error = "CreateProcess failed";
    else error = s->Up(text.size(), false, 60000 + static_cast<DWORD>(text.size() / kMegabyte) * 8000);
    if (error.empty() && left >= 0)
        SetWindowPos(s->window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return error.empty() ? std::move(s) : nullptr;
}

std::unique_ptr<KeySession> KeySession::StartNotepad(const std::string& text, NotepadSize size, std::string& error) {
    std::unique_ptr<KeySession> s(new KeySession);
    SetNotepadLook(size);
    s->scratch_ = std::make_unique<e2e::Scratch>();
    s->process_ = std::make_unique<e2e::Process>();
    s->windowClass_ = "Notepad";
    s->wide_ = true;
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    if (!e2e::WriteBytes(s->scratch_->NotePath(), text)) error = "cannot write the note file";
    else if (!s->process_->Start(std::string(system) + "\\notepad.exe", "\"" + s->scratch_->NotePath() + "\""))
        error = "cannot start notepad";
    else error = s->Up(WideLength(text), true, 60000 + static_cast<DWORD>(text.size() / kMegabyte) * 8000);
    return error.empty() ? std::move(s) : nullptr;
}

std::string KeySession::Up(size_t length, bool wide, DWORD boundMs) {
    wide_ = wide;
    bool up = PollUntil(
        [&] {
            if (!edit_) {
                window_ = VisibleWindowOf(process_->Id(), windowClass_);
                if (window_) edit_ = FindWindowExA(window_, nullptr, "Edit", nullptr);
                if (!edit_) return !process_->Running();
            }
            return Length() == static_cast<LRESULT>(length);
        },
        boundMs);
    if (!up || !edit_) return "the program did not come up holding the whole text";
    return "";
}

std::string KeySession::NotePath() const { return scratch_->NotePath(); }

DWORD KeySession::ProcessId() const { return process_->Id(); }

LRESULT KeySession::Length() const { return wide_ ? TextLengthW(edit_) : TextLengthA(edit_); }

RECT KeySession::FirstLine() const {
    POINT origin{0, 0};
    ClientToScreen(edit_, &origin);
    RECT client{};
    GetClientRect(edit_, &client);
    return RECT{origin.x, origin.y, origin.x + client.right, origin.y + 14};
}

Measure KeySession::Press() {
    SetForegroundWindow(window_);
    if (!PollUntil([&] { return e2e::FocusOf(window_) == edit_; }, 5000)) return Failed("the EDIT never had the focus");
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(edit_, EM_SETSEL, 0, 0, SMTO_NORMAL, 30000, &ignored);
    SendMessageTimeoutA(edit_, EM_SCROLLCARET, 0, 0, SMTO_NORMAL, 30000, &ignored);
    LRESULT before = Length();
    Sleep(100);
    ScreenDc screen;
    RECT line = FirstLine();
    int width = line.right - line.left;
    std::vector<DWORD> picture = Capture(screen, line);
    if (picture.empty()) return Failed("cannot read the first line from the screen");
    auto changed = [&] { return ChangedColumns(picture, Capture(screen, line), width); };

    Stopwatch clock;
    SendKeyPress('M');
    bool repainted = false;
    DWORD start = GetTickCount();
    while (!repainted && GetTickCount() - start < 20000) repainted = changed() >= kChangedColumns;
    double ms = clock.ElapsedMs();
    if (!repainted) return Failed("the first line did not change within 20 s of the key");
    if (!PollUntil([&] { return Length() == before + 1; }, 5000))
        return Failed("the key did not add one character to the text");

    SendKeyPress(VK_BACK);
    if (!PollUntil([&] { return Length() == before; }, 10000)) return Failed("Backspace did not take the m out");
    if (!PollUntil([&] { return changed() < kChangedColumns; }, 5000))
        return Failed("the first line did not come back after Backspace");
    return Measure{{ms}, ""};
}

}  // namespace note::bench
