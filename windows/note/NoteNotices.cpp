#include "windows/note/NoteNotices.h"

#include <algorithm>

#include "controls/notice/NoticePlacement.h"

namespace note {

namespace {
RECT WorkAreaOf(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) return monitor.rcWork;
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return screen;
}
}  // namespace

void NoteNotices::ForgetClosed() {
    shown_.erase(std::remove_if(shown_.begin(), shown_.end(), [](const Shown& s) { return !s.popup->Open(); }),
                 shown_.end());
}

void NoteNotices::Show(NoticeKind kind, const Notice& notice) {
    Close(kind);
    std::unique_ptr<NoticePopup> popup = NoticePopup::Create(note_, notice.caption, notice.text);
    if (!popup) return;
    shown_.push_back({kind, std::move(popup)});
    Arrange();
}

void NoteNotices::Close(NoticeKind kind) {
    shown_.erase(std::remove_if(shown_.begin(), shown_.end(), [&](const Shown& s) { return s.kind == kind; }),
                 shown_.end());
    Arrange();
}

bool NoteNotices::Showing(NoticeKind kind) const {
    return std::any_of(shown_.begin(), shown_.end(),
                       [&](const Shown& s) { return s.kind == kind && s.popup->Open(); });
}

bool NoteNotices::Arrange() {
    ForgetClosed();
    if (!IsWindowVisible(note_)) return shown_.empty();
    RECT note{};
    GetWindowRect(note_, &note);
    std::vector<SIZE> sizes;
    for (const Shown& shown : shown_) sizes.push_back(shown.popup->Size());
    const std::vector<POINT> origins = NoticeColumn(note, sizes, WorkAreaOf(note_));
    for (size_t i = 0; i < shown_.size(); ++i) shown_[i].popup->ShowAt(origins[i]);
    return true;
}

}  // namespace note
