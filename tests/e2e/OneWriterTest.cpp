// What keeps a note from being overwritten by what nobody asked for: one running copy per note,
// saves as the user types (and none while nothing changes), and the one size limit of the note.
#include <windows.h>
#include <winternl.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/driver/Driver.h"
#include "tests/e2e/RunningNote.h"
#include "tests/e2e/SaveBoxes.h"

namespace note::e2e {
namespace {

// The note's size limit as documented to users: 64 MiB.
constexpr ULONGLONG kDocumentedLimit = 64ull << 20;

std::optional<ULONGLONG> LastWrite(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    return (ULONGLONG(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

// Waits until a note file is there again with a last write other than `before`: for an instant of
// each save there is no note file at all (the old one moved aside, the new one not yet in its
// place), and that is no write yet. It asks for attributes only, never opening the file: an open
// reader would be another program holding the note through the save.
bool WaitForWriteAfter(const std::string& path, std::optional<ULONGLONG> before, DWORD timeoutMs) {
    return WaitUntil([&] {
        const std::optional<ULONGLONG> now = LastWrite(path);
        return now && now != before;
    }, timeoutMs);
}

// A note of at least `bytes` in lines the text box keeps byte for byte.
std::string LinesOfNote(size_t bytes) {
    std::string text;
    for (int line = 0; text.size() < bytes; ++line)
        text += "line " + std::to_string(line) + " of a note with enough in it for its save to take a while\r\n";
    return text;
}

// Holds a process's main thread still until the scope ends: the copy neither answers nor ends
// meanwhile, and what is sent to it waits in its queue, in order.
class Frozen {
public:
    explicit Frozen(HANDLE thread) : thread_(thread) {
        SuspendThread(thread_);
        // The suspension has taken hold once the thread's registers can be read.
        CONTEXT context{};
        context.ContextFlags = CONTEXT_CONTROL;
        GetThreadContext(thread_, &context);
    }
    ~Frozen() { ResumeThread(thread_); }
    Frozen(const Frozen&) = delete;
    Frozen& operator=(const Frozen&) = delete;

private:
    HANDLE thread_;
};

// How many handles are open on a running note's instance mutex, which its guard window names;
// nothing when there is none. A start holds one while it claims the note.
class InstanceMutex {
public:
    explicit InstanceMutex(DWORD processId) {
        for (HWND w = FindWindowExA(HWND_MESSAGE, nullptr, "NoteInstanceGuard", nullptr); w;
             w = FindWindowExA(HWND_MESSAGE, w, "NoteInstanceGuard", nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            wchar_t key[256] = L"";
            if (owner != processId || !GetWindowTextW(w, key, 256)) continue;
            mutex_ = OpenMutexW(SYNCHRONIZE, FALSE, (std::wstring(L"Local\\") + key).c_str());
            break;
        }
    }
    ~InstanceMutex() {
        if (mutex_) CloseHandle(mutex_);
    }
    InstanceMutex(const InstanceMutex&) = delete;
    InstanceMutex& operator=(const InstanceMutex&) = delete;

    std::optional<ULONG> Handles() const {
        using QueryObject = NTSTATUS(NTAPI*)(HANDLE, OBJECT_INFORMATION_CLASS, PVOID, ULONG, PULONG);
        auto query = reinterpret_cast<QueryObject>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryObject")));
        PUBLIC_OBJECT_BASIC_INFORMATION info{};
        if (!mutex_ || !query || query(mutex_, ObjectBasicInformation, &info, sizeof info, nullptr) < 0)
            return std::nullopt;
        return info.HandleCount;
    }

private:
    HANDLE mutex_ = nullptr;
};

// A symbolic link to a folder. Wine's CreateSymbolicLinkW reports success and makes nothing, so
// under Wine the link is made on the host by ln, which a Wine process can start by its Unix path.
bool MakeFolderLink(const std::string& link, const std::string& target) {
    using UnixName = char*(CDECL*)(LPCWSTR);
    auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName) {
        return CreateSymbolicLinkA(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY) != 0;
    }
    auto toUnix = [&](const std::string& path) {
        wchar_t wide[MAX_PATH];
        MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
        char* name = unixName(wide);
        std::string result = name ? name : "";
        if (name) HeapFree(GetProcessHeap(), 0, name);
        return result;
    };
    std::string linkUnix = toUnix(link), targetUnix = toUnix(target);
    if (linkUnix.empty() || targetUnix.empty()) return false;
    // Wine gives no handle to wait on for a host program: the link is awaited instead.
    Process ln;
    if (!ln.Start("/bin/ln", "-s \"" + targetUnix + "\" \"" + linkUnix + "\"")) return false;
    return WaitUntil([&] {
        DWORD attributes = GetFileAttributesA(link.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    });
}

class OneWriter : public RunningNote {
protected:
    // A second start of the program at `exe`: its exit code, or nothing while it keeps running.
    std::optional<DWORD> StartAgain(Process& second, const std::string& exe, DWORD timeoutMs = 10000) {
        EXPECT_TRUE(second.Start(exe));
        return second.WaitExit(timeoutMs);
    }
    void CloseFirst() {
        PressKey(VK_ESCAPE);
        EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0));
    }
    std::string OnDisk() const { return ReadBytes(scratch_->NotePath()).value_or("<no note file>"); }
};

TEST_F(OneWriter, ASecondStartBringsTheRunningNoteForwardAndLeavesTheFileAlone) {
    ASSERT_TRUE(WriteBytes(scratch_->NotePath(), "old\r\n"));
    const std::optional<ULONGLONG> old = LastWrite(scratch_->NotePath());
    Start();
    CaretToEnd(text_);
    TypeAscii("typed in the first");
    // The running copy's own save first: from then on, any write is the second start's.
    ASSERT_TRUE(WaitForWriteAfter(scratch_->NotePath(), old, 10000)) << "the typing was never saved";
    ASSERT_EQ(OnDisk(), "old\r\ntyped in the first");
    const std::optional<ULONGLONG> saved = LastWrite(scratch_->NotePath());
    // Another window in front, and the note minimised: the user cannot see it.
    ShowWindowAsync(window_, SW_MINIMIZE);
    ASSERT_TRUE(WaitUntil([&] { return IsIconic(window_) != FALSE; }));

    Process second;
    EXPECT_EQ(StartAgain(second, scratch_->Exe()), std::optional<DWORD>(0));
    EXPECT_TRUE(WaitUntil([&] { return !IsIconic(window_) && GetForegroundWindow() == window_; }))
        << "the running note was not restored and activated";
    EXPECT_EQ(LastWrite(scratch_->NotePath()), saved) << "the second start wrote the note file";
    EXPECT_EQ(OnDisk(), "old\r\ntyped in the first");
    EXPECT_TRUE(note_.Running());
    EXPECT_EQ(WindowText(text_), "old\r\ntyped in the first");

    CloseFirst();
    EXPECT_EQ(OnDisk(), "old\r\ntyped in the first");
}

TEST_F(OneWriter, ASecondStartBringsTheColorWindowForwardWhileItIsUp) {
    Start();
    // "颜" sits at 144..168 of the strip.
    RECT note = WindowRect(window_);
    ClickAt(note.left + 156, note.top + 12);
    HWND color = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        for (HWND w = FindWindowExA(nullptr, nullptr, "NoteFormWindow", nullptr); w;
             w = FindWindowExA(nullptr, w, "NoteFormWindow", nullptr))
            if (w != window_ && IsWindowVisible(w)) color = w;
        return color != nullptr;
    })) << "the colour window did not open";
    // Something else in front: the note's hidden owner is no candidate, the desktop is.
    SetForegroundWindow(GetDesktopWindow());

    Process second;
    EXPECT_EQ(StartAgain(second, scratch_->Exe()), std::optional<DWORD>(0));
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == color; }))
        << "the colour window, which has the note disabled, did not come forward";
    note_.Kill();
}

TEST_F(OneWriter, NotesOfTwoProgramFoldersRunSideBySide) {
    Start();
    Scratch other("Note");
    Process second;
    EXPECT_EQ(StartAgain(second, other.Exe(), 1500), std::nullopt) << "another folder's note did not stay up";
    EXPECT_NE(second.WaitForWindow(), nullptr);
    second.Kill();
    note_.Kill();
}

TEST_F(OneWriter, AProgramFolderReachedThroughASymbolicLinkIsTheSameNote) {
    const std::string link = scratch_->Root() + "-link";
    ASSERT_TRUE(MakeFolderLink(link, scratch_->Root())) << "no symbolic link could be made";
    Start();
    TypeAscii("first");
    Process second;
    // The same folder in other letters, and through the link.
    std::string upper = scratch_->Exe();
    CharUpperA(&upper[0]);
    for (const std::string& exe : {upper, link + "\\Note\\note.exe"}) {
        EXPECT_EQ(StartAgain(second, exe), std::optional<DWORD>(0)) << exe;
        second.Kill();
    }
    CloseFirst();
    EXPECT_EQ(OnDisk(), "first");
    RemoveDirectoryA(link.c_str());
    DeleteFileA(link.c_str());
}

TEST_F(OneWriter, AStartWhileTheNoteClosesOpensTheNoteOnceTheClosingCopyHasLetGo) {
    const std::string note = LinesOfNote(1 << 20);
    Start(note);
    CaretToEnd(text_);
    TypeAscii("!");  // a change, so the close has a megabyte to save
    Process second;
    {
        // The close is queued before anything the second start sends, so the second start's claim
        // meets a copy that is closing, however long either takes.
        Frozen first(note_.MainThread());
        ASSERT_TRUE(SendNotifyMessageA(window_, WM_CLOSE, 0, 0));
        // Looked at only until the second start holds it too, and let go before the copy goes on.
        InstanceMutex mutex(note_.Id());
        const std::optional<ULONG> held = mutex.Handles();
        ASSERT_TRUE(held.has_value()) << "the running note's instance mutex was not found";
        ASSERT_TRUE(second.Start(scratch_->Exe()));
        ASSERT_TRUE(WaitUntil([&] { return !second.Running() || mutex.Handles() > held; }, 10000))
            << "the second start never reached its claim on the note";
    }
    EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0)) << "the closing copy did not end";
    HWND reopened = nullptr;
    WaitUntil(
        [&] {
            reopened = second.WaitForWindow("NoteFormWindow", 0);
            return reopened || !second.Running();
        },
        30000);
    ASSERT_NE(reopened, nullptr) << "the start during the close ended without opening the note";
    HWND text = FindWindowExA(reopened, nullptr, "Edit", nullptr);
    EXPECT_EQ(WindowText(text), note + "!") << "the note opened is not the one the closing copy saved";
    EXPECT_EQ(OnDisk(), note + "!");
}

TEST_F(OneWriter, TypingIsOnDiskAfterAPauseAndNothingIsWrittenWhileNothingChanges) {
    ASSERT_TRUE(WriteBytes(scratch_->NotePath(), "old"));
    const std::optional<ULONGLONG> written = LastWrite(scratch_->NotePath());
    Start();
    // Untouched: no save, however long the note is open.
    Sleep(3000);
    EXPECT_EQ(LastWrite(scratch_->NotePath()), written) << "the untouched note was written";
    CaretToEnd(text_);
    TypeAscii(" and typed");
    ASSERT_TRUE(WaitForWriteAfter(scratch_->NotePath(), written, 3000)) << "not on disk three seconds after typing";
    EXPECT_EQ(OnDisk(), "old and typed");
    // Saved once, then nothing more while nothing changes.
    const std::optional<ULONGLONG> saved = LastWrite(scratch_->NotePath());
    Sleep(3000);
    EXPECT_EQ(LastWrite(scratch_->NotePath()), saved) << "the note was written again without a change";
    TypeAscii("!");
    EXPECT_TRUE(WaitForWriteAfter(scratch_->NotePath(), saved, 3000)) << "not on disk three seconds after typing";
    // A kill loses nothing that paused for the autosave.
    TerminateProcess(note_.Handle(), 99);
    ASSERT_EQ(note_.WaitExit(), std::optional<DWORD>(99));
    EXPECT_EQ(OnDisk(), "old and typed!");
}

TEST_F(OneWriter, EachChangeRestartsTheWait) {
    Start();
    // Keys a second apart for four seconds: no pause of two seconds, so nothing is saved yet.
    for (int i = 0; i < 4; ++i) {
        TypeAscii("x");
        Sleep(1000);
        EXPECT_FALSE(FileExists(scratch_->NotePath())) << "saved " << i + 1 << " s into the typing";
    }
    // The save's own handle may hold the new file a moment after its name appears: the bytes tell.
    ASSERT_TRUE(WaitUntil([&] { return OnDisk() == "xxxx"; }, 3000))
        << "not on disk three seconds after the last key: " << OnDisk();
    // Saved, the note counts as unchanged: closing it now keeps what another program wrote since.
    ASSERT_TRUE(WriteBytes(scratch_->NotePath(), "written elsewhere"));
    CloseFirst();
    EXPECT_EQ(OnDisk(), "written elsewhere");
}

// A note file of `size` bytes: `head`, then zero bytes the file system need not store.
void WriteSparseNote(const std::string& path, const std::string& head, ULONGLONG size) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    const bool wrote = WriteFile(f, head.data(), static_cast<DWORD>(head.size()), &written, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    const bool sized = SetFilePointerEx(f, end, nullptr, FILE_BEGIN) && SetEndOfFile(f);
    CloseHandle(f);
    ASSERT_TRUE(wrote);
    ASSERT_TRUE(sized);
}

TEST_F(OneWriter, ANoteJustOverTheSizeLimitStartsEmptyAndIsLeftAlone) {
    const std::string head = "the head of a note one byte too large\r\n";
    ASSERT_NO_FATAL_FAILURE(WriteSparseNote(scratch_->NotePath(), head, kDocumentedLimit + 1));
    const std::optional<ULONGLONG> written = LastWrite(scratch_->NotePath());
    Start();
    // The note first says it did not read the file; what it says is the unread-note tests' matter.
    ASSERT_NE(WaitForNotice(note_), nullptr) << "no word that the note file was not read";
    EXPECT_EQ(FocusOf(window_), text_);
    EXPECT_EQ(WindowText(text_), "") << "a note over the limit was read";
    // The box takes no more than the next start reads: half the limit in characters, for an
    // ANSI box counts bytes and Wine's counts characters of up to two GBK bytes.
    EXPECT_EQ(SendMessageA(text_, EM_GETLIMITTEXT, 0, 0), static_cast<LRESULT>(kDocumentedLimit / 2));
    CloseFirst();
    EXPECT_EQ(LastWrite(scratch_->NotePath()), written);
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExA(scratch_->NotePath().c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ((ULONGLONG(data.nFileSizeHigh) << 32) | data.nFileSizeLow, kDocumentedLimit + 1);
    EXPECT_EQ(ReadBytes(scratch_->NotePath())->substr(0, head.size()), head);
}

TEST_F(OneWriter, ANoteAtTheSizeLimitIsRead) {
    const std::string head = "a note of exactly the largest size\r\n";
    ASSERT_NO_FATAL_FAILURE(WriteSparseNote(scratch_->NotePath(), head, kDocumentedLimit));
    Start();
    // The zero bytes after the head end the text the box can show: the note says so, and shows it.
    HWND notice = WaitForNotice(note_);
    ASSERT_NE(notice, nullptr) << "no word of the zero bytes";
    EXPECT_NE(NoticeText(notice).find(L"文件里有零字节"), std::wstring::npos) << Narrowed(NoticeText(notice));
    EXPECT_EQ(WindowText(text_), head);
    note_.Kill();
}

}  // namespace
}  // namespace note::e2e
