#pragma once
// What the note tells the user about the file it found at start-up, besides a file it could not
// read (SaveNotices.h): a note kept in VirtualStore, and a note the text box cannot hold exactly.
#include <windows.h>

#include <string>

#include "storage/NoteEncoding.h"
#include "windows/note/SaveNotices.h"

namespace note {

// Why the text box cannot hold a note file exactly, as the user reads it (Chinese, one sentence);
// `codePage` is the system's ANSI code page, named where it lacks characters.
std::wstring UnheldReasonText(NoteFit fit, UINT codePage);

// The note file was read, but the box cannot hold it exactly: this run shows what it can of it,
// leaves the file alone and takes no typing.
Notice UnheldNotice(NoteFit fit, UINT codePage, const std::wstring& path);
// The note was found where Windows kept it for an older copy of the program (`path`, in
// VirtualStore), and is saved there: why, and how to end it.
Notice VirtualStoreNotice(const std::wstring& path);

}  // namespace note
