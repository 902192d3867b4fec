#include "storage/WholeFile.h"

#include <new>

#include "storage/BriefLock.h"
#include "storage/FileHandle.h"
#include "storage/ResolvedPath.h"

namespace note {

namespace {
// Why a file could not be opened for reading.
ReadStatus StatusFor(DWORD error, const std::wstring& path, FileOperations& files) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ReadStatus::Missing;
    case ERROR_ACCESS_DENIED: {
        // A folder refuses a file's open with access denied too.
        DWORD attributes = files.Attributes(path);
        bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
        return folder ? ReadStatus::Unreadable : ReadStatus::NoAccess;
    }
    default:
        return IsHeldElsewhere(error) ? ReadStatus::InUse : ReadStatus::Unreadable;
    }
}

// The file opened for reading; a holder that refuses the open for a moment is waited out, when
// `wait` says so. When it cannot be opened, `error` is why.
FileHandle OpenToRead(const std::wstring& path, FileOperations& files, bool wait, DWORD& error) {
    BriefLockWait brief(files);
    for (;;) {
        FileHandle file(files, files.Create(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
        error = file.Valid() ? 0 : GetLastError();
        if (file.Valid() || !wait || !brief.Again(error)) return file;
    }
}

FileContent ReadContent(const std::wstring& path, FileOperations& files, bool wait) {
    FileContent content;
    if (path.empty()) return content;
    DWORD error = 0;
    FileHandle file = OpenToRead(path, files, wait, error);
    if (!file.Valid()) {
        content.Status = StatusFor(error, path, files);
        if (content.Status != ReadStatus::Missing) content.Seen.Stamp = StampOf(path, files);
        return content;
    }
    content.Seen.Stamp = StampOfHandle(file.Get(), files);
    ULONGLONG size = 0;
    if (!files.SizeOf(file.Get(), size)) {
        content.Status = ReadStatus::Unreadable;
        return content;
    }
    if (size > kLargestReadableFile) {
        content.Status = ReadStatus::TooLarge;
        return content;
    }
    content.Status = ReadStatus::Read;
    if (size != 0) {
        std::optional<FileBuffer> bytes = ReadOnce(file.Get(), static_cast<DWORD>(size), files);
        if (!bytes) {
            content.Status = ReadStatus::Unreadable;
            return content;
        }
        content.Buffer = std::move(*bytes);
    }
    content.Seen.Content = ContentsOf({ByteView(content.Buffer.Data.get(), content.Buffer.Size)});
    return content;
}
}  // namespace

FileContent ReadFileContent(const std::wstring& path, FileOperations& files) { return ReadContent(path, files, true); }

FileContent ReadFileContentNow(const std::wstring& path, FileOperations& files) {
    return ReadContent(path, files, false);
}

bool IsReadOnlyFile(const std::wstring& path, FileOperations& files) {
    const DWORD attributes = files.Attributes(ResolvedPath(path, files));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
           !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

Bytes ReadWholeFile(const std::wstring& path) {
    FileContent content = ReadFileContent(path);
    const unsigned char* data = content.Buffer.Data.get();
    return data ? Bytes(data, data + content.Buffer.Size) : Bytes();
}

std::optional<FileBuffer> ReadOnce(HANDLE file, DWORD length, FileOperations& files) {
    FileBuffer buffer;
    buffer.Data.reset(new (std::nothrow) unsigned char[length ? length : 1]);
    if (!buffer.Data) return std::nullopt;
    DWORD got = 0;
    if (length != 0 && !files.Read(file, buffer.Data.get(), length, got)) return std::nullopt;
    buffer.Size = got;
    return buffer;
}

bool WriteWholeFile(const std::wstring& path, ByteBuffers buffers) {
    return SaveWholeFile(path, buffers) == SaveResult::Saved;
}

bool CreateMissingFile(const std::wstring& path, FileOperations& files) {
    // CREATE_NEW: made only where no name is, so whatever is there stays as it is.
    FileHandle file(files, files.Create(path, GENERIC_WRITE, 0, CREATE_NEW));
    return file.Valid();
}

std::string BytesToText(const unsigned char* bytes, size_t size) {
    size_t length = 0;
    while (length < size && bytes[length] != 0) ++length;
    return length ? std::string(reinterpret_cast<const char*>(bytes), length) : std::string();
}

ByteView TextBytes(const std::string& text) {
    const size_t zero = text.find('\0');
    return ByteView(reinterpret_cast<const unsigned char*>(text.data()), zero == std::string::npos ? text.size() : zero);
}

}  // namespace note
