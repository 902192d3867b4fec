// Another program writing the note file while the note is open: its text is never overwritten
// without a trace. The note's next save moves it aside, beside the note, saves the note's own
// text at the note's path and says once which file holds the other text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/RunningNote.h"
#include "tests/e2e/SaveBoxes.h"
#include "tests/e2e/driver/Driver.h"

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
    Chord({VK_CONTROL}, VK_END);
    // Two saves of its own: the second finds the file as the first left it, and moves nothing.
    for (const std::string typed : {"a", "ab"}) {
        TypeAscii(typed.substr(typed.size() - 1));
        ASSERT_TRUE(WaitUntil([&] { return ReadBytes(path) == std::optional<std::string>(kOld + typed); }))
            << "the autosave did not come";
    }
    EXPECT_EQ(FindBoxes(note_).count, 0);
    EXPECT_EQ(test::NamesIn(Widened(scratch_->Root())), (std::vector<std::wstring>{L"Note", L"Note\u5185\u5bb9.txt"}));
    ASSERT_TRUE(WriteBytes(path, kOther));
    TypeAscii("c");
    HWND box = WaitForNoteBox(note_, window_);
    ASSERT_NE(box, nullptr) << "the other program's text was moved without a word";
    const std::wstring texts = DialogTexts(box);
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
    Answer(box, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    EXPECT_EQ(WaitForNoteBox(note_, window_, 1000), nullptr) << "told twice";
    PressKey(VK_ESCAPE);
    EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0));
    EXPECT_EQ(ReadBytes(path), std::optional<std::string>(kOld + "abc"));
    EXPECT_EQ(test::GetFile(setAside), std::optional<std::string>(kOther));
}

}  // namespace
}  // namespace note::e2e
