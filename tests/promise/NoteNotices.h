#pragma once
// Everything the promise driver assumes about the windows the note shows about its file, in one
// place. Today each notice is a message box (dialog class #32770) owned by the note window, told
// apart by its caption and closed by its button, and the close-time question is a Yes/No/Cancel
// box; the note marks a change not yet saved with its text box's modified flag. When the notices
// change (windows that take no focus, closed by a click), this is the file to change.
#include <windows.h>

#include <optional>
#include <vector>

namespace note::promise {

enum class NoticeKind {
    CloseFailed,   // the close-time question: the save failed, try again, close without, or back
    TypingFailed,  // a save while typing failed
    Unread,        // the note file is there but was not read
    SetAside,      // another writer's text was moved beside the note
    Other,
};
const char* NoticeName(NoticeKind kind);

struct Notice {
    HWND window;
    NoticeKind kind;
};

// The window as a notice of the note, or nothing (the font dialog the person opened is none).
std::optional<Notice> AsNotice(HWND window, HWND note);
// The notices of the note's process on screen now, in no particular order.
std::vector<Notice> VisibleNotices(DWORD pid, HWND note);
std::optional<Notice> VisibleNotice(DWORD pid, HWND note, NoticeKind kind);

// Closes a notice as a person does, with a click on it; or, where the driver's input cannot reach
// (another Wine prefix), by the message that click sends. Either waits until it has gone.
void ClickAway(const Notice& notice);
void Dismiss(const Notice& notice);

enum class CloseAnswer { Yes, No, Cancel };
// Answers the close-time question by a click on its button, or by its key (Enter is Yes, the
// default button; Esc is Cancel).
void AnswerCloseBox(HWND box, CloseAnswer answer, bool byKey);

// Whether the note holds a change it has not saved; nothing when its thread does not answer.
std::optional<bool> UnsavedChange(HWND text);
// A text box that takes no typing (the note could not read its file).
bool TakesNoTyping(HWND text);

}  // namespace note::promise
