#include "app/WholeFile.h"

#include <new>

#include "app/FileHandle.h"
#include "app/ProgramPath.h"

namespace note {

FileContent ReadFileContent(const std::wstring& path) {
    FileContent content;
    if (path.empty()) return content;
    FileHandle file(CreateFileW(LongPathForm(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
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

Bytes TextToBytes(const std::string& text) {
    size_t length = 0;
    while (length < text.size() && text[length] != '\0') ++length;
    return Bytes(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
}

}  // namespace note
