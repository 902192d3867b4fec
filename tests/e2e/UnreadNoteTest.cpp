// A note file that is there but could not be read when the note opened: the note says so once,
// with the reason and the path, in a notice that leaves the keyboard where it is; takes no typing
// for that run, keeps its designed look, closes without a word and leaves the file as it was, even
// once the cause has gone. A file another program held at the start is read once it lets go.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "tests/driver/Driver.h"
#include "tests/e2e/NoteScreen.h"
#include "tests/e2e/RunningNote.h"
#include "tests/e2e/SaveBoxes.h"

namespace note::e2e {
namespace {

const char kOld[] = "old note\r\n";
constexpr ULONGLONG kLargestNote = 64ull << 20;

// A note file of `size` bytes: `head`, then zero bytes the file system need not store.
bool WriteSparse(const std::string& path, const std::string& head, ULONGLONG size) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(f, head.data(), static_cast<DWORD>(head.size()), &written, nullptr) && written == head.size();
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    ok = ok && SetFilePointerEx(f, end, nullptr, FILE_BEGIN) && SetEndOfFile(f);
    CloseHandle(f);
    return ok;
}

std::optional<ULONGLONG> SizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    return (ULONGLONG(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool IsEmptyFolder(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           test::NamesIn(Widened(path)).empty();
}

class UnreadNote : public RunningNote {};

TEST_F(UnreadNote, SaysSoOnceTakesNoTypingAndLeavesTheFileAlone) {
    const std::string head = "the head of a note one byte too large\r\n";
    struct Case {
        const char* name;
        std::wstring reason;
        std::function<bool()> make;
        std::function<bool()> leftAlone;  // the file as it was made, after the note has closed
    };
    const Case cases[] = {
        {"over 64 MiB", L"文件大于 64 MiB。",
         [&] { return WriteSparse(scratch_->NotePath(), head, kLargestNote + 1); },
         [&] {
             std::optional<std::string> bytes = ReadBytes(scratch_->NotePath());
             return SizeOf(scratch_->NotePath()) == kLargestNote + 1 && bytes && bytes->compare(0, head.size(), head) == 0;
         }},
        {"a folder in the note's place", L"文件无法读取。",
         [&] { return CreateDirectoryA(scratch_->NotePath().c_str(), nullptr) != FALSE; },
         [&] { return IsEmptyFolder(scratch_->NotePath()); }},
    };
    for (const Case& c : cases) {
        scratch_ = std::make_unique<Scratch>();
        ASSERT_TRUE(c.make()) << c.name;
        ASSERT_TRUE(note_.Start(scratch_->Exe())) << c.name;
        window_ = note_.WaitForWindow();
        ASSERT_NE(window_, nullptr) << c.name;
        HWND box = WaitForNotice(note_);
        ASSERT_NE(box, nullptr) << c.name << ": the note did not say it could not read its file";
        const std::wstring texts = NoticeText(box);
        EXPECT_NE(texts.find(L"便签文件没有读出来。这次不会改动它，便签里也不能输入。"), std::wstring::npos)
            << c.name << ": " << Narrowed(texts);
        EXPECT_NE(texts.find(L"原因：" + c.reason), std::wstring::npos) << c.name << ": " << Narrowed(texts);
        EXPECT_NE(texts.find(L"文件：" + Widened(scratch_->NotePath())), std::wstring::npos) << c.name;
        EXPECT_NE(texts.find(L"等原因消除后，关闭便签再打开。"), std::wstring::npos) << c.name;
        text_ = FindWindowExA(window_, nullptr, "Edit", nullptr);
        ASSERT_TRUE(WaitUntil([&] { return FocusOf(window_) == text_; })) << c.name << ": the notice took the focus";
        EXPECT_EQ(FindBoxes(note_).count, 0) << c.name;
        // Typing and pasting go nowhere; the box keeps the design's colours all the same.
        TypeAscii("typed");
        Chord({VK_CONTROL}, 'V');
        EXPECT_EQ(WindowText(text_), "") << c.name;
        EXPECT_EQ(ClientPixel(window_, 150, 150), kTextBoxYellow) << c.name;
        // Gone with the note, which closes without asking.
        PressKey(VK_ESCAPE);
        EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0)) << c.name << ": the close asked something";
        EXPECT_TRUE(c.leftAlone()) << c.name;
        EXPECT_EQ(test::NamesIn(Widened(scratch_->Root())), (std::vector<std::wstring>{L"Note", L"Note\u5185\u5bb9.txt"}))
            << c.name;
        note_.Kill();
    }
}

// A backup or a scanner holding the file as the note opens: the note starts empty and takes no
// typing, says it will read the file once the holder lets go, and does, without being reopened.
TEST_F(UnreadNote, AFileHeldAtTheStartIsReadOnceTheHolderLetsGo) {
    ASSERT_TRUE(WriteBytes(scratch_->NotePath(), kOld));
    auto held = std::make_unique<HeldFile>(scratch_->NotePath());
    ASSERT_TRUE(held->Held());
    ASSERT_TRUE(note_.Start(scratch_->Exe()));
    window_ = note_.WaitForWindow();
    ASSERT_NE(window_, nullptr);
    HWND box = WaitForNotice(note_);
    ASSERT_NE(box, nullptr) << "the note did not say it could not read its file";
    const std::wstring texts = NoticeText(box);
    EXPECT_NE(texts.find(L"原因：文件正被另一个程序使用。"), std::wstring::npos) << Narrowed(texts);
    EXPECT_NE(texts.find(L"那个程序放开它以后，便签会自己读出它，然后就能输入了。"), std::wstring::npos) << Narrowed(texts);
    text_ = FindWindowExA(window_, nullptr, "Edit", nullptr);
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(window_) == text_; }));
    TypeAscii("lost");
    EXPECT_EQ(WindowText(text_), "");
    held.reset();
    ASSERT_TRUE(WaitUntil([&] { return WindowText(text_) == kOld; }, 10000)) << "not read after the holder let go";
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); })) << "the notice stayed once it was no longer true";
    // From here on it is a note read at the start: it takes typing and saves it.
    CaretToEnd(text_);
    TypeAscii("x");
    ASSERT_TRUE(WaitUntil([&] { return WindowText(text_) == std::string(kOld) + "x"; }));
    PressKey(VK_ESCAPE);
    EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0));
    EXPECT_EQ(ReadBytes(scratch_->NotePath()), std::optional<std::string>(std::string(kOld) + "x"));
}

}  // namespace
}  // namespace note::e2e
