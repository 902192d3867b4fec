#include "app/WholeFile.h"

#include <new>

namespace note {

namespace {
// Closes the file on every path out of the operation.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() { Close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }
    bool Close() {
        if (!Valid()) return true;
        BOOL closed = CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return closed != 0;
    }

private:
    HANDLE handle_;
};

bool WriteAll(HANDLE file, const Bytes& bytes) {
    if (bytes.empty()) return true;
    if (bytes.size() > MAXDWORD) return false;
    DWORD written = 0;
    return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

// Whether `path` exists, or nothing when it does but may not be replaced now: read-only, a
// directory, held open by another program (share mode 0 admits no other handle), access denied.
// The attribute is tested as well as the open: under Wine run as root the open of a read-only
// file for writing succeeds.
std::optional<bool> ReplaceableTarget(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND) return false;
        return std::nullopt;
    }
    if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) return std::nullopt;
    FileHandle probe(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                 nullptr));
    if (probe.Valid()) return true;
    if (GetLastError() == ERROR_FILE_NOT_FOUND) return false;
    return std::nullopt;
}
}  // namespace

FileContent ReadFileContent(const std::string& path) {
    FileContent content;
    if (path.empty()) return content;
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
        DWORD error = GetLastError();
        bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        content.Status = missing ? ReadStatus::Missing : ReadStatus::Unreadable;
        return content;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0 ||
        static_cast<ULONGLONG>(size.QuadPart) > kLargestReadableFile) {
        content.Status = ReadStatus::Unreadable;
        return content;
    }
    content.Status = ReadStatus::Read;
    if (size.QuadPart == 0) return content;
    std::optional<FileBuffer> bytes = ReadOnce(file.Get(), static_cast<DWORD>(size.QuadPart));
    if (!bytes) content.Status = ReadStatus::Unreadable;
    else content.Buffer = std::move(*bytes);
    return content;
}

Bytes ReadWholeFile(const std::string& path) {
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

std::string TemporaryPathFor(const std::string& path) { return path + ".tmp"; }

bool WriteWholeFile(const std::string& path, std::initializer_list<std::reference_wrapper<const Bytes>> buffers) {
    if (path.empty()) return false;
    std::optional<bool> exists = ReplaceableTarget(path);
    if (!exists) return false;
    // One fixed name: a save cut short by a crash leaves at most this one file, which the next
    // save writes over.
    const std::string temp = TemporaryPathFor(path);
    FileHandle file(
        CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return false;
    bool ok = true;
    for (const Bytes& buffer : buffers) ok = ok && WriteAll(file.Get(), buffer);
    // On disk before the name changes, so a crash leaves either the old note or the whole new one.
    ok = ok && FlushFileBuffers(file.Get());
    ok = file.Close() && ok;
    if (ok) {
        // ReplaceFileA keeps the old file's attributes; nothing is left to keep for a new file.
        ok = *exists ? ReplaceFileA(path.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                                    nullptr) != 0
                     : MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    }
    if (!ok) DeleteFileA(temp.c_str());
    return ok;
}

std::string BytesToText(const unsigned char* bytes, size_t size) {
    size_t length = 0;
    while (length < size && bytes[length] != 0) ++length;
    return length ? std::string(reinterpret_cast<const char*>(bytes), length) : std::string();
}

Bytes TextToBytes(const std::string& text) {
    size_t length = 0;
    while (length < text.size() && text[length] != '\0') ++length;
    return Bytes(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
}

}  // namespace note
