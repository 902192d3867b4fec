#pragma once
// Key-to-repaint: a program kept up with a text, one real key press at the start of its first
// line, timed from SendInput to the first line showing the change on the screen.
#include <windows.h>

#include <memory>
#include <string>

#include "bench/driver/Runs.h"

namespace note::e2e {
class Process;
class Scratch;
}  // namespace note::e2e

namespace note::bench {

// One press and release of a key, in one input batch.
void SendKeyPress(WORD vk);

class KeySession {
public:
    // The note or bare_edit holding the text, or notepad with the text opened, word wrap on.
    // A window given a place (left >= 0) is moved there, out of the way of another session's. The
    // program's folder is made in parentDir when one is given, else in the temporary folder.
    static std::unique_ptr<KeySession> StartText(const TextProgram& program, const std::string& text,
                                                 std::string& error, int left = -1, int top = -1,
                                                 const std::string& parentDir = "");
    static std::unique_ptr<KeySession> StartNotepad(const std::string& text, NotepadSize size, std::string& error);
    ~KeySession();

    // One press of M with the caret at the very start: ms to the first line's repaint. Backspace
    // afterwards (not timed) puts the text and the picture back as they were.
    Measure Press();

    // For the rows that watch the program while keys are typed into it.
    HWND Window() const { return window_; }
    HWND Edit() const { return edit_; }
    std::string NotePath() const;
    DWORD ProcessId() const;

private:
    KeySession();
    std::string Up(size_t length, bool wide, DWORD boundMs);
    LRESULT Length() const;
    RECT FirstLine() const;

    std::unique_ptr<e2e::Scratch> scratch_;
    std::unique_ptr<e2e::Process> process_;
    const char* windowClass_ = nullptr;
    bool wide_ = false;
    HWND window_ = nullptr, edit_ = nullptr;
};

}  // namespace note::bench
