// Another program writing the note file while the note is open: its text is never overwritten
// without a trace. The note's next save moves it aside, beside the note, saves the note's own
// text at the note's path and says once which file holds the other text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/driver/Driver.h"
#include "tests/e2e/RunningNote.h"
#include "tests/e2e/SaveBoxes.h"
#include "tests/e2e/SecondPrefix.h"

namespace note::e2e {
namespace {

const std::string kOld = "old note\r\n";
const char kOther[] = "written by another program";

// The file the box names as holding the other text, or empty.
std::wstring SetAsideIn(const std::wstring& texts) {
    const std::wstring lead = L"它写的内容已移到：\n";
    size_t at = texts.find(lead);
    if (at == std::wstring::npos) return L"";
    at += lead.size();
    return texts.substr(at, texts.find(L'\n', at) - at);
}

class OtherWriter : public RunningNote {};

TEST_F(OtherWriter, BetweenTwoSavesItsTextIsMovedAsideAndNamedOnce) {
    const std::string path = scratch_->NotePath();
    ASSERT_NO_FATAL_FAILURE(Start(kOld));
    CaretToEnd(text_);
    // Two saves of its own: the second finds the file as the first left it, and moves nothing.
    for (const std::string typed : {"a", "ab"}) {
        TypeAscii(typed.substr(typed.size() - 1));
        ASSERT_TRUE(WaitUntil([&] { return ReadBytes(path) == std::optional<std::string>(kOld + typed); }))
            << "the autosave did not come";
    }
    EXPECT_EQ(WaitForNotice(note_, 0), nullptr);
    EXPECT_EQ(test::NamesIn(Widened(scratch_->Root())), (std::vector<std::wstring>{L"Note", L"Note\u5185\u5bb9.txt"}));
    ASSERT_TRUE(WriteBytes(path, kOther));
    TypeAscii("c");
    HWND box = WaitForNotice(note_);
    ASSERT_NE(box, nullptr) << "the other program's text was moved without a word";
    const std::wstring texts = NoticeText(box);
    const std::wstring setAside = SetAsideIn(texts);
    ASSERT_FALSE(setAside.empty()) << Narrowed(texts);
    EXPECT_NE(texts.find(L"便签里的文字已保存到：\n" + Widened(path)), std::wstring::npos) << Narrowed(texts);
    // Beside the note, under a name that says what it is.
    const std::wstring folder = Widened(scratch_->Root()) + L"\\";
    ASSERT_EQ(setAside.compare(0, folder.size(), folder), 0) << Narrowed(setAside);
    EXPECT_NE(setAside.find(L"冲突", folder.size()), std::wstring::npos) << Narrowed(setAside);
    EXPECT_EQ(test::GetFile(setAside), std::optional<std::string>(kOther));
    EXPECT_EQ(ReadBytes(path), std::optional<std::string>(kOld + "abc"));
    const std::vector<std::wstring> names = test::NamesIn(Widened(scratch_->Root()));
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Note", setAside.substr(folder.size()), L"Note\u5185\u5bb9.txt"}));
    EXPECT_EQ(FocusOf(window_), text_) << "the notice took the keyboard";
    const POINT mark = NoticeCloseMark(box);
    ClickAt(mark.x, mark.y);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    EXPECT_EQ(WaitForNotice(note_, 1000), nullptr) << "told twice";
    PressKey(VK_ESCAPE);
    EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0));
    EXPECT_EQ(ReadBytes(path), std::optional<std::string>(kOld + "abc"));
    EXPECT_EQ(test::GetFile(setAside), std::optional<std::string>(kOther));
}

// Two writers taking turns (another copy or program rewriting the note between this copy's saves)
// are told once a run, not at every save: the second set-aside shows no notice.
TEST_F(OtherWriter, AnotherWriterIsToldOnceARun) {
    const std::string path = scratch_->NotePath();
    ASSERT_NO_FATAL_FAILURE(Start(kOld));
    CaretToEnd(text_);
    ASSERT_TRUE(WriteBytes(path, kOther));
    TypeAscii("a");
    HWND box = WaitForNotice(note_);
    ASSERT_NE(box, nullptr) << "the first set-aside was not told";
    const POINT mark = NoticeCloseMark(box);
    ClickAt(mark.x, mark.y);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    ASSERT_TRUE(WriteBytes(path, std::string(kOther) + "again"));
    TypeAscii("b");
    ASSERT_TRUE(WaitUntil([&] { return ReadBytes(path) == std::optional<std::string>(kOld + "ab"); }, 10000));
    // One more save after it: the report of the one before has been taken in by then.
    TypeAscii("c");
    ASSERT_TRUE(WaitUntil([&] { return ReadBytes(path) == std::optional<std::string>(kOld + "abc"); }, 10000));
    EXPECT_EQ(WaitForNotice(note_, 0), nullptr) << "told again at the second set-aside";
    // Nothing of either version is lost: the second only added to the first, so its text renewed
    // the one conflict copy beside the note, which holds both.
    std::vector<std::string> copies;
    for (const std::wstring& name : test::NamesIn(Widened(scratch_->Root())))
        if (name.find(L"冲突") != std::wstring::npos)
            copies.push_back(test::GetFile(Widened(scratch_->Root()) + L"\\" + name).value_or(""));
    EXPECT_EQ(copies, std::vector<std::string>{std::string(kOther) + "again"});
    PressKey(VK_ESCAPE);
    EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0)) << "the close asked something";
}

// The same note opened from two Wine prefixes: two copies whose instance guards cannot see each
// other (each lives in its own wineserver). Each save finds the other copy's text and keeps it.
TEST_F(OtherWriter, TwoCopiesFromTwoWinePrefixesKeepEachOthersText) {
    if (!test::RunningUnderWine()) GTEST_SKIP() << "needs Wine and its host shell";
    const std::string secondCopy = Beside("second_copy.exe");
    ASSERT_TRUE(FileExists(secondCopy)) << secondCopy;
    const std::string path = scratch_->NotePath();
    ASSERT_NO_FATAL_FAILURE(Start(kOld));
    SecondPrefix other;
    ASSERT_TRUE(other.Ready()) << "no second prefix";
    const std::string handshake = scratch_->Root() + "\\handshake";
    ASSERT_TRUE(CreateDirectoryA(handshake.c_str(), nullptr));
    const std::string hostHandshake = WindowsPathOfHost(test::UnixPathOf(Widened(handshake)));
    const std::string hostExe = WindowsPathOfHost(test::UnixPathOf(Widened(scratch_->Exe())));
    ASSERT_TRUE(other.Start(secondCopy, {hostExe, hostHandshake, "B"}));
    ASSERT_TRUE(WaitUntil([&] { return FileExists(handshake + "\\up") || FileExists(handshake + "\\failed"); }, 60000));
    ASSERT_TRUE(FileExists(handshake + "\\up")) << "the second copy did not come up";
    // Both copies have read the old note. The first saves its typing (characters sent to its text
    // box: two prefixes on one display do not agree on which of them has the keyboard)...
    const LRESULT end = SendMessageA(text_, WM_GETTEXTLENGTH, 0, 0);
    SendMessageA(text_, EM_SETSEL, static_cast<WPARAM>(end), end);
    PostMessageA(text_, WM_CHAR, 'A', 1);
    ASSERT_TRUE(WaitUntil([&] { return ReadBytes(path) == std::optional<std::string>(kOld + "A"); }));
    // ...then the second saves its own, over a file it has not seen.
    ASSERT_TRUE(WriteBytes(handshake + "\\go", ""));
    ASSERT_TRUE(WaitUntil([&] { return FileExists(handshake + "\\done"); }, 60000)) << "the second copy did not finish";
    EXPECT_EQ(ReadBytes(handshake + "\\done"), std::optional<std::string>("ended"));
    const std::string boxBytes = ReadBytes(handshake + "\\box").value_or("");
    const std::wstring secondBox(reinterpret_cast<const wchar_t*>(boxBytes.data()), boxBytes.size() / sizeof(wchar_t));
    const std::wstring firstText = SetAsideIn(secondBox);
    ASSERT_FALSE(firstText.empty()) << "the second copy named no file: " << Narrowed(secondBox);
    EXPECT_EQ(ReadBytes(path), std::optional<std::string>(kOld + "B"));
    // Its Windows path is of the other prefix; the file is the same one on the host.
    const std::wstring firstTextHere = Widened(scratch_->Root()) + firstText.substr(firstText.rfind(L'\\'));
    EXPECT_EQ(test::GetFile(firstTextHere), std::optional<std::string>(kOld + "A"));
    // The first copy's next save keeps the second's text in turn.
    PostMessageA(text_, WM_CHAR, 'a', 1);
    HWND box = WaitForNotice(note_);
    ASSERT_NE(box, nullptr) << "the first copy moved the second's text without a word";
    const std::wstring secondText = SetAsideIn(NoticeText(box));
    ASSERT_FALSE(secondText.empty());
    EXPECT_NE(secondText, firstTextHere);
    EXPECT_EQ(test::GetFile(secondText), std::optional<std::string>(kOld + "B"));
    EXPECT_EQ(ReadBytes(path), std::optional<std::string>(kOld + "Aa"));
    const POINT mark = NoticeCloseMark(box);
    ClickAt(mark.x, mark.y);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    PostMessageA(window_, WM_CLOSE, 0, 0);
    EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace note::e2e
