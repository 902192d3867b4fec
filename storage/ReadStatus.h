#pragma once
// How a read of the note ended, one word from the storage up to the note's own words about it.

namespace note {

// What a read found. A caller that must not overwrite a file it could not read needs more than
// the bytes: a file that could not be read and a missing one both give no bytes.
//   TooLarge    over kLargestReadableFile
//   NoAccess    the system refused to open it (access denied)
//   InUse       another program held it (a sharing violation outlasting the brief-lock wait)
//   Unreadable  anything else (a folder, a read error, no memory for its bytes)
enum class ReadStatus { Read, Missing, TooLarge, NoAccess, InUse, Unreadable };

}  // namespace note
