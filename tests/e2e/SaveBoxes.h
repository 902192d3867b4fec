#pragma once
// The boxes the note shows about its file, found and answered as a person would, and the ways a
// test makes a save fail: the note file held open by another program, a folder in its place, a
// full or read-only small file system.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/driver/Driver.h"
#include "tests/support/Folders.h"

namespace note::e2e {

inline std::wstring Widened(const std::string& text) {
    std::wstring wide(text.size() + 1, L'\0');
    int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], static_cast<int>(wide.size()));
    wide.resize(length > 0 ? static_cast<size_t>(length - 1) : 0);
    return wide;
}

inline std::string Narrowed(const std::wstring& text) {
    std::string narrow(text.size() * 2 + 1, '\0');
    int length = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), &narrow[0],
                                     static_cast<int>(narrow.size()), nullptr, nullptr);
    narrow.resize(static_cast<size_t>(length > 0 ? length : 0));
    return narrow;
}

struct BoxSearch {
    DWORD pid;
    HWND owner;
    int count;
    HWND first;
};

inline BOOL CALLBACK MatchBox(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<BoxSearch*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    char name[16] = "";
    GetClassNameA(hwnd, name, sizeof name);
    if (pid != s->pid || !IsWindowVisible(hwnd) || lstrcmpA(name, "#32770") != 0) return TRUE;
    if (s->owner && GetWindow(hwnd, GW_OWNER) != s->owner) return TRUE;
    if (!s->first) s->first = hwnd;
    ++s->count;
    return TRUE;
}

// The visible message boxes of the process (owned by `owner` when one is given).
inline BoxSearch FindBoxes(const Process& process, HWND owner = nullptr) {
    BoxSearch search{process.Id(), owner, 0, nullptr};
    EnumWindows(MatchBox, reinterpret_cast<LPARAM>(&search));
    return search;
}

// A box owned by the note window, once it shows; null after the timeout.
inline HWND WaitForNoteBox(const Process& process, HWND window, DWORD timeoutMs = 10000) {
    HWND box = nullptr;
    WaitUntil([&] { return (box = FindBoxes(process, window).first) != nullptr; }, timeoutMs);
    return box;
}

inline std::wstring ButtonText(HWND box, int id) {
    HWND button = GetDlgItem(box, id);
    if (!button) return L"<none>";
    wchar_t text[64] = L"";
    SendMessageW(button, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text));
    return text;
}

// Clicks a box's button as a person would, through the button's own click.
inline void Answer(HWND box, int id) { PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

// The small file system (its mount point) made read-only for as long as this lives: a remount,
// so root only. Done when a file can no longer be made in it.
class ReadOnlyMount {
public:
    explicit ReadOnlyMount(const std::string& mountPoint) : host_(test::UnixPathOf(Widened(mountPoint))) {
        if (host_.empty() || !test::RunHostShell("mount -o remount,ro '" + host_ + "'")) return;
        remounted_ = true;
        const std::string probe = mountPoint + "\\note-probe";
        HANDLE f = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        if (f != INVALID_HANDLE_VALUE) {
            CloseHandle(f);
            DeleteFileA(probe.c_str());
            return;
        }
        done_ = true;
    }
    ~ReadOnlyMount() {
        if (remounted_) test::RunHostShell("mount -o remount,rw '" + host_ + "'");
    }
    ReadOnlyMount(const ReadOnlyMount&) = delete;
    ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;
    bool Done() const { return done_; }

private:
    std::string host_;
    bool remounted_ = false;
    bool done_ = false;
};

}  // namespace note::e2e
