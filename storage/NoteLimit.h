#pragma once
// The one size limit of the note, for the note file and for the text box that holds it.
#include <windows.h>

namespace note {

// The largest note file that is read, in bytes; a larger one counts as unreadable. Wine's text
// box crashes when given about 250 MB at once and takes over six minutes for 200 MB; 64 MiB
// stays far below both while holding tens of thousands of pages of text.
inline constexpr ULONGLONG kLargestNote = 64ull << 20;

// The most characters the note's text box lets the user bring in. An ANSI box on Windows counts
// bytes, Wine's counts characters of up to two GBK bytes each: at half the file limit, every note
// the box can hold is read again at the next start, on both.
inline constexpr int kNoteBoxLimit = static_cast<int>(kLargestNote / 2);

}  // namespace note
