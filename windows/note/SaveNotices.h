#pragma once
// What the note tells the user about its file, and how it reads the answer to its close-time
// question: plain functions of a reason and a path, so a test reads the texts as the user will.
#include <string>

#include "storage/ReadStatus.h"
#include "storage/SaveResult.h"

namespace note {

// Why a changed note could not be saved, as the user reads it (Chinese, one sentence): disk full,
// no access and in use by name, any other result in general terms.
std::wstring SaveFailureReason(SaveResult result);

// Why a note file that is there was not read: too large, no access and in use by name, any other
// status in general terms.
std::wstring UnreadReasonText(ReadStatus status);

// The close-time box asks with Yes, No and Cancel, whose texts read the same on Windows and under
// Wine ("是", "否", "取消"); its text names what each of them does.
enum class CloseChoice { TryAgain, CloseWithoutChanges, BackToNote };
// Anything but Yes and No (Cancel, Esc, Alt+F4, the box's own close, a box that could not be
// shown) goes back to the note: only the one button that says so discards.
CloseChoice CloseChoiceFor(int answer);

struct Notice {
    std::wstring caption;
    std::wstring text;
};
// A save at a close failed: try again, close without the latest changes, or go back to the note.
Notice CloseFailedNotice(SaveResult result, const std::wstring& path);
// A save while typing failed: the text is only in the note until a save succeeds.
Notice TypingFailedNotice(SaveResult result, const std::wstring& path);
// The note file is there but was not read: this run leaves it alone and the note takes no typing.
Notice UnreadNotice(ReadStatus status, const std::wstring& path);
// Another program changed the file since this note last read or wrote it: its text was moved
// aside to `setAside` before the note's own text was saved.
Notice SetAsideNotice(const std::wstring& setAside, const std::wstring& path);

}  // namespace note
