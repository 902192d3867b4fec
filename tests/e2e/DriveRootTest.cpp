// A program at a drive's root (E:\note.exe on a USB stick) keeps its note at that root, E:\内容.txt,
// however it is started. "E:内容.txt" would be relative to the drive's current folder (Windows'
// rule for a drive letter without a backslash): the process's own one when E: is its current drive,
// else the one the hidden environment variable "=E:" remembers, as a command prompt leaves it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/driver/Driver.h"
#include "tests/support/Folders.h"

namespace note::e2e {
namespace {

const wchar_t kNoteName[] = L"\u5185\u5bb9.txt";  // 内容.txt

// A scratch folder seen as a drive of its own (a link in the prefix's dosdevices, as Wine keeps its
// drives), removed again with it.
class ScratchDrive {
public:
    ScratchDrive() {
        char prefix[MAX_PATH] = "";
        if (!GetEnvironmentVariableA("WINEPREFIX", prefix, MAX_PATH) || prefix[0] != '/') return;
        const DWORD taken = GetLogicalDrives();
        for (wchar_t letter = L'Y'; letter > L'M' && letter_ == 0; --letter)
            if (!(taken & (1u << (letter - L'A')))) letter_ = letter;
        if (!letter_) return;
        link_ = std::string(prefix) + "/dosdevices/" + static_cast<char>(letter_ - L'A' + 'a') + ":";
        mapped_ = test::RunHostShell("ln -s '" + test::UnixPathOf(folder_.Path()) + "' '" + link_ + "'") &&
                  GetFileAttributesW(Root().c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    ~ScratchDrive() {
        if (!link_.empty()) test::RunHostShell("rm -f '" + link_ + "'");
    }
    ScratchDrive(const ScratchDrive&) = delete;
    ScratchDrive& operator=(const ScratchDrive&) = delete;

    bool Mapped() const { return mapped_; }
    std::wstring Drive() const { return std::wstring(1, letter_) + L":"; }
    std::wstring Root() const { return Drive() + L"\\"; }

private:
    test::ScratchFolder folder_;
    wchar_t letter_ = 0;
    std::string link_;
    bool mapped_ = false;
};

// The current folder and the drive's remembered folder for what this process starts, put back after.
class StartedFrom {
public:
    StartedFrom(const std::wstring& currentFolder, const std::wstring& drive, const std::wstring& remembered)
        : variable_(L"=" + drive) {
        wchar_t buffer[MAX_PATH] = L"";
        GetCurrentDirectoryW(MAX_PATH, buffer);
        oldFolder_ = buffer;
        changed_ = SetCurrentDirectoryW(currentFolder.c_str()) && SetEnvironmentVariableW(variable_.c_str(), remembered.c_str());
    }
    ~StartedFrom() {
        SetEnvironmentVariableW(variable_.c_str(), nullptr);
        SetCurrentDirectoryW(oldFolder_.c_str());
    }
    bool Changed() const { return changed_; }

private:
    std::wstring variable_, oldFolder_;
    bool changed_ = false;
};

TEST(DriveRoot, AProgramAtADriveRootKeepsItsNoteAtTheRootWhateverTheCurrentFolder) {
    if (!test::RunningUnderWine()) GTEST_SKIP() << "maps a drive through Wine's dosdevices";
    ScratchDrive drive;
    ASSERT_TRUE(drive.Mapped()) << "no drive letter could be given to a scratch folder";
    const std::wstring exe = drive.Root() + L"note.exe", note = drive.Root() + kNoteName;
    const std::wstring sub = drive.Root() + L"sub";
    const std::string built = BuiltNoteExe();
    ASSERT_TRUE(CopyFileW(std::wstring(built.begin(), built.end()).c_str(), exe.c_str(), FALSE));
    ASSERT_TRUE(CreateDirectoryW(sub.c_str(), nullptr));
    wchar_t windows[MAX_PATH] = L"";
    GetWindowsDirectoryW(windows, MAX_PATH);
    const std::wstring elsewhere = std::wstring(windows).substr(0, 3) + L"users";  // another drive's folder

    struct Case {
        const char* name;
        std::wstring currentFolder;
    };
    const Case cases[] = {
        {"started from a folder of its own drive", sub},
        {"started from another drive, its own drive's remembered folder a subfolder", elsewhere},
    };
    std::string expected = "kept at the root";
    ASSERT_TRUE(test::PutFile(note, expected));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing left of a case before: only a note at the root can be the one opened.
        DeleteFileW((sub + L"\\" + kNoteName).c_str());
        Process process;
        {
            StartedFrom from(c.currentFolder, drive.Drive(), sub);
            ASSERT_TRUE(from.Changed());
            ASSERT_TRUE(process.Start(exe)) << "error " << GetLastError();
        }
        HWND window = process.WaitForWindow("NoteFormWindow", kNoteUpTimeoutMs);
        ASSERT_NE(window, nullptr) << "the note did not come up";
        HWND text = FindWindowExA(window, nullptr, "Edit", nullptr);
        ASSERT_TRUE(text && WaitUntil([&] { return FocusOf(window) == text && GetForegroundWindow() == window; },
                                      kNoteUpTimeoutMs, 5));
        EXPECT_EQ(WindowText(text), expected) << "the note at the root was not the one opened";
        CaretToEnd(text);
        TypeAscii("+");
        expected += "+";
        PressKey(VK_ESCAPE);
        EXPECT_EQ(process.WaitExit(), std::optional<DWORD>(0));
        process.Kill();
        EXPECT_EQ(test::GetFile(note).value_or("<missing>"), expected);
        EXPECT_EQ(test::NamesIn(sub), std::vector<std::wstring>{}) << "a note was kept in the current folder";
        EXPECT_EQ(test::NamesIn(drive.Root().substr(0, 2) + L"\\"),
                  (std::vector<std::wstring>{L"note.exe", L"sub", kNoteName}));
        EXPECT_FALSE(test::GetFile(c.currentFolder + L"\\" + kNoteName).has_value());
    }
}

}  // namespace
}  // namespace note::e2e
