// A note that Windows kept in VirtualStore for an older copy of the program under Program Files (a
// program without a manifest had its writes there redirected): found when the note's own path has
// none, told once, saved there, and nothing deleted. Wine virtualises nothing, so the test puts the
// file where Windows would have kept it: the user's local application data folder, VirtualStore,
// then the note's path without its drive.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/driver/Driver.h"
#include "tests/e2e/SaveBoxes.h"
#include "tests/support/Folders.h"

namespace note::e2e {
namespace {

const char kKept[] = "\xBE\xC9\xB1\xE3\xC7\xA9 kept by Windows\r\n";  // "旧便签" in GBK

// The note program in a folder of its own under Program Files, and the place Windows' file
// virtualisation would have kept its note; that place's folders are removed at the end.
class VirtualStore : public testing::Test {
protected:
    void SetUp() override {
        wchar_t local[MAX_PATH] = L"";
        ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, local), S_OK);
        const std::string own = scratch_.NotePath();
        ASSERT_EQ(own.compare(0, 3, "C:\\"), 0) << own;
        storeTop_ = Narrowed(local) + "\\VirtualStore" + scratch_.Root().substr(2);
        stored_ = Narrowed(local) + "\\VirtualStore" + own.substr(2);
        for (size_t at = 3; (at = stored_.find('\\', at + 1)) != std::string::npos;)
            CreateDirectoryA(stored_.substr(0, at).c_str(), nullptr);
    }
    void TearDown() override {
        note_.Kill();
        test::RemoveTree(storeTop_);
    }

    Scratch scratch_{"Note", BuiltNoteExe(), "C:\\Program Files"};
    std::string storeTop_, stored_;
    Process note_;
};

struct NoticeSearch {
    DWORD pid;
    int count;
};

BOOL CALLBACK CountNotice(HWND window, LPARAM lp) {
    auto* search = reinterpret_cast<NoticeSearch*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    char name[32] = "";
    GetClassNameA(window, name, sizeof name);
    if (pid == search->pid && IsWindowVisible(window) && lstrcmpA(name, kNoticeClass) == 0) ++search->count;
    return TRUE;
}

// The notices of the note's process that are up.
int NoticesUp(const Process& note) {
    NoticeSearch search{note.Id(), 0};
    EnumWindows(CountNotice, reinterpret_cast<LPARAM>(&search));
    return search.count;
}

TEST_F(VirtualStore, ANoteKeptThereIsFoundToldOnceAndSavedThere) {
    ASSERT_TRUE(WriteBytes(stored_, kKept));
    ASSERT_FALSE(FileExists(scratch_.NotePath()));
    NoteUp up = StartNote(note_, scratch_);
    ASSERT_NE(up.text, nullptr) << "the note did not come up with the focus in its text box";
    HWND notice = WaitForNotice(note_);
    ASSERT_NE(notice, nullptr) << "the note did not say where it found its file";
    const std::wstring text = NoticeText(notice);
    EXPECT_NE(text.find(L"便签文件不在程序旁边，而在 Windows 替它另存的位置：\n" + Widened(stored_)), std::wstring::npos)
        << Narrowed(text);
    EXPECT_NE(text.find(L"原因：程序的文件夹在 Program Files 这类不能写入文件的位置"), std::wstring::npos);
    EXPECT_NE(text.find(L"把程序的文件夹搬到你能写入的位置（例如 D:\\Tools），再把这个便签文件放到它旁边"),
              std::wstring::npos);
    EXPECT_EQ(WindowText(up.text), kKept);
    CaretToEnd(up.text);
    TypeAscii("saved there");
    ASSERT_TRUE(WaitUntil([&] { return WindowText(up.text) == std::string(kKept) + "saved there"; }));
    EXPECT_EQ(NoticesUp(note_), 1) << "told more than once";
    EXPECT_EQ(FocusOf(up.window), up.text) << "the notice took the focus";
    PressKey(VK_ESCAPE);
    EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0));
    EXPECT_EQ(ReadBytes(stored_), std::optional<std::string>(std::string(kKept) + "saved there"));
    // Nothing beside the program: not the note, not an empty one made at the close.
    EXPECT_EQ(test::NamesIn(Widened(scratch_.Root())), std::vector<std::wstring>{L"Note"});
}

TEST_F(VirtualStore, TheNotesOwnFileComesFirstAndTheKeptOneIsLeftAlone) {
    ASSERT_TRUE(WriteBytes(stored_, kKept));
    ASSERT_TRUE(WriteBytes(scratch_.NotePath(), "own note"));
    NoteUp up = StartNote(note_, scratch_);
    ASSERT_NE(up.text, nullptr) << "the note did not come up with the focus in its text box";
    EXPECT_EQ(WindowText(up.text), "own note");
    CaretToEnd(up.text);
    TypeAscii("!");
    EXPECT_EQ(WaitForNotice(note_, 1000), nullptr) << "a notice about VirtualStore";
    PressKey(VK_ESCAPE);
    EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0));
    EXPECT_EQ(ReadBytes(scratch_.NotePath()), std::optional<std::string>("own note!"));
    EXPECT_EQ(ReadBytes(stored_), std::optional<std::string>(kKept));
}

}  // namespace
}  // namespace note::e2e
