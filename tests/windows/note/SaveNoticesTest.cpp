// What the note says about its file and how it reads the answers to its close-time box, and the
// autosave's wait.
#include "windows/note/SaveNotices.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "windows/note/AutosaveTiming.h"

namespace note {
namespace {

// Only "否" closes without the changes; every other way out of the box keeps the typing.
TEST(CloseChoiceFor, OnlyNoDiscards) {
    const struct {
        const char* what;
        int answer;
        CloseChoice choice;
    } cases[] = {
        {"是", IDYES, CloseChoice::TryAgain},
        {"否", IDNO, CloseChoice::CloseWithoutChanges},
        {"取消, Esc, Alt+F4", IDCANCEL, CloseChoice::BackToNote},
        {"the box could not be shown", 0, CloseChoice::BackToNote},
        {"an answer of another box", IDOK, CloseChoice::BackToNote},
        {"another answer", IDABORT, CloseChoice::BackToNote},
    };
    for (const auto& c : cases) EXPECT_EQ(CloseChoiceFor(c.answer), c.choice) << c.what;
}

// Two seconds after the last change, and never later than ten after the first since the last try.
TEST(AutosaveWait, IsThePauseUntilTheBoundCutsItShort) {
    const struct {
        DWORD sinceFirstChange;
        DWORD wait;
    } cases[] = {
        {0, 2000}, {5000, 2000}, {8000, 2000}, {8500, 1500}, {9999, 1}, {10000, 0}, {60000, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(AutosaveWait(c.sinceFirstChange), c.wait) << c.sinceFirstChange;
}

}  // namespace
}  // namespace note

namespace note {
namespace {

// Each reason a note file was not read is named as the user reads it, and no two alike: a reader
// told "no access" must not read the general words.
TEST(UnreadNotice, NamesEachReason) {
    struct Case {
        ReadStatus status;
        const wchar_t* reason;
    };
    const Case cases[] = {
        {ReadStatus::TooLarge, L"文件大于 64 MiB。"},
        {ReadStatus::NoAccess, L"没有读这个文件的权限。"},
        {ReadStatus::InUse, L"文件正被另一个程序使用。"},
        {ReadStatus::Unreadable, L"文件无法读取。"},
    };
    for (const Case& c : cases) {
        const Notice notice = UnreadNotice(c.status, L"D:\\Tools\\Note内容.txt");
        EXPECT_NE(notice.text.find(std::wstring(L"原因：") + c.reason + L"\n"), std::wstring::npos)
            << static_cast<int>(c.status);
        EXPECT_NE(notice.text.find(L"文件：D:\\Tools\\Note内容.txt"), std::wstring::npos);
    }
}

TEST(SaveFailureReason, NamesEachCauseTheUserCanMend) {
    struct Case {
        SaveResult result;
        const wchar_t* reason;
    };
    const Case cases[] = {
        {SaveResult::DiskFull, L"磁盘已满。"},
        {SaveResult::NoAccess, L"没有在这个位置写入的权限。"},
        {SaveResult::InUse, L"便签文件正被另一个程序使用。"},
        {SaveResult::ReadOnly, L"便签文件被设成了只读。"},
        {SaveResult::Failed, L"便签文件或它所在的文件夹无法写入。"},
    };
    for (const Case& c : cases) EXPECT_EQ(SaveFailureReason(c.result), c.reason) << static_cast<int>(c.result);
}

}  // namespace
}  // namespace note
