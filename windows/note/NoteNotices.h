#pragma once
// What the note tells the user about its file while it is open: each notice a small window at the
// note that never takes the keyboard (controls/notice/NoticePopup.h), at most one of each kind,
// stacked below the note in the order they came and moved with it. A notice waits until the note
// is on screen.
#include <windows.h>

#include <memory>
#include <vector>

#include "controls/notice/NoticePopup.h"
#include "windows/note/SaveNotices.h"

namespace note {

// Unread: what the read at the start found (not read, or a text the box cannot hold exactly).
enum class NoticeKind { Unread, VirtualStore, TypingFailed, SetAside };

class NoteNotices {
public:
    explicit NoteNotices(HWND note) : note_(note) {}

    // Shows `notice`, in place of one of the same kind that may be up.
    void Show(NoticeKind kind, const Notice& notice);
    void Close(NoticeKind kind);
    // Whether one of that kind is up (not closed by the user).
    bool Showing(NoticeKind kind) const;
    // Stacks the notices at the note where it is now. False while the note is not on screen yet
    // (nothing is shown then): call again later.
    bool Arrange();

private:
    struct Shown {
        NoticeKind kind;
        std::unique_ptr<NoticePopup> popup;
    };
    void ForgetClosed();

    HWND note_;
    std::vector<Shown> shown_;
};

}  // namespace note
