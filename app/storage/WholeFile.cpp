#include "app/storage/WholeFile.h"

#include <new>

#include "app/storage/FileHandle.h"
#include "win/LongPath.h"

namespace note {

namespace {
// Why a file could not be opened for reading.
ReadStatus StatusFor(DWORD error, const std::wstring& path) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ReadStatus::Missing;
    case ERROR_ACCESS_DENIED: {
        // A folder refuses a file's open with access denied too.
        DWORD attributes = GetFileAttributesW(LongPathForm(path).c_str());
        bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
        return folder ? ReadStatus::Unreadable : ReadStatus::NoAccess;
    }
    default:
        return IsHeldElsewhere(error) ? ReadStatus::InUse : ReadStatus::Unreadable;
    }
}
}  // namespace

FileContent ReadFileContent(const std::wstring& path, FileOperations& files) {
    FileContent content;
    if (path.empty()) return content;
    BriefLockWait wait(files);
    HANDLE opened;
    DWORD error = 0;
    do {
        opened = files.Create(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
        error = opened == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    } while (opened == INVALID_HANDLE_VALUE && wait.Again(error));
    FileHandle file(opened);
    if (!file.Valid()) {
        content.Status = StatusFor(error, path);
        if (content.Status != ReadStatus::Missing) content.Stamp = StampOf(path);
        return content;
    }
    content.Stamp = StampOfHandle(file.Get());
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0) {
        content.Status = ReadStatus::Unreadable;
        return content;
    }
    if (static_cast<ULONGLONG>(size.QuadPart) > kLargestReadableFile) {
        content.Status = ReadStatus::TooLarge;
        return content;
    }
    content.Status = ReadStatus::Read;
    if (size.QuadPart == 0) return content;
    std::optional<FileBuffer> bytes = ReadOnce(file.Get(), static_cast<DWORD>(size.QuadPart));
    if (!bytes) content.Status = ReadStatus::Unreadable;
    else content.Buffer = std::move(*bytes);
    return content;
}

Bytes ReadWholeFile(const std::wstring& path) {
    FileContent content = ReadFileContent(path);
    const unsigned char* data = content.Buffer.Data.get();
    return data ? Bytes(data, data + content.Buffer.Size) : Bytes();
}

std::optional<FileBuffer> ReadOnce(HANDLE file, DWORD length) {
    FileBuffer buffer;
    buffer.Data.reset(new (std::nothrow) unsigned char[length ? length : 1]);
    if (!buffer.Data) return std::nullopt;
    DWORD got = 0;
    if (length != 0 && !ReadFile(file, buffer.Data.get(), length, &got, nullptr)) return std::nullopt;
    buffer.Size = got;
    return buffer;
}

bool WriteWholeFile(const std::wstring& path, ByteBuffers buffers) {
    return SaveWholeFile(path, buffers) == SaveResult::Saved;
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
