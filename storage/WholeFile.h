#pragma once
// Whole-file reading and writing, and the conversions between texts and byte buffers.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "storage/ByteView.h"
#include "storage/BriefLock.h"
#include "storage/FileOperations.h"
#include "storage/LastSeen.h"
#include "storage/NoteLimit.h"
#include "storage/ReadStatus.h"
#include "storage/SafeSave.h"
#include "win/Bytes.h"

namespace note {

// Larger files are not read at all.
inline constexpr ULONGLONG kLargestReadableFile = kLargestNote;

// Bytes read from a file. They are allocated without throwing: a file too large for the memory
// left is only an unreadable file, not the program's failure.
struct FileBuffer {
    std::unique_ptr<unsigned char[]> Data;
    size_t Size = 0;
};

struct FileContent {
    ReadStatus Status = ReadStatus::Missing;
    FileBuffer Buffer;
    // The file as read, from the handle it was read through, and its bytes' length and hash: what
    // the first save is handed. Of a file that could not be read, its stamp as found there; Exists
    // false when missing.
    LastSeen Seen;
};

// The whole file; a holder that refuses the read for a moment is waited out (BriefLockWait).
FileContent ReadFileContent(const std::wstring& path, FileOperations& files = SystemFileOperations());
// The same without waiting: a holder's refusal is InUse at once (for a read tried again later).
FileContent ReadFileContentNow(const std::wstring& path, FileOperations& files = SystemFileOperations());
// Whether the file at `path` (through a link, the file it names) has the read-only attribute.
bool IsReadOnlyFile(const std::wstring& path, FileOperations& files = SystemFileOperations());
// The whole file, or the empty buffer when it is missing or cannot be read.
Bytes ReadWholeFile(const std::wstring& path);
// One read call of up to `length` bytes from an open file: the bytes that arrived (cut to their
// number), or nothing on a read error or when the buffer cannot be allocated.
std::optional<FileBuffer> ReadOnce(HANDLE file, DWORD length, FileOperations& files = SystemFileOperations());

// SaveWholeFile (storage/SafeSave.h) without the reason: true when the file was saved.
bool WriteWholeFile(const std::wstring& path, ByteBuffers buffers);
// An empty file at `path` where nothing is; anything there, even a file made a moment ago, is
// left as it is. True when it made one.
bool CreateMissingFile(const std::wstring& path, FileOperations& files = SystemFileOperations());

// The bytes up to the first zero byte.
std::string BytesToText(const unsigned char* bytes, size_t size);
inline std::string BytesToText(const Bytes& bytes) { return BytesToText(bytes.data(), bytes.size()); }
// The text's own bytes before a terminating zero, not copied: what a save of the text writes.
ByteView TextBytes(const std::string& text);

}  // namespace note
