// The close-time box's answers as the note reads them, and the autosave's wait.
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
