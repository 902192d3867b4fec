#include "app/storage/ResolvedPath.h"

#include <windows.h>
#include <winioctl.h>

#include <cstring>
#include <vector>

#include "app/storage/FileHandle.h"
#include "win/LongPath.h"

namespace note {

namespace {
// Attribute access only, which no other program's share mode refuses; folders need backup semantics.
std::wstring FinalPath(const std::wstring& path) {
    FileHandle file(CreateFileW(LongPathForm(path).c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.Valid()) return std::wstring();
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetFinalPathNameByHandleW(file.Get(), &buffer[0], static_cast<DWORD>(buffer.size()),
                                                 FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) return std::wstring();
        if (length < buffer.size()) {
            buffer.resize(length);
            break;
        }
        buffer.resize(length + 1);
    }
    if (buffer.compare(0, 8, L"\\\\?\\UNC\\") == 0) return L"\\\\" + buffer.substr(8);
    if (buffer.compare(0, 4, L"\\\\?\\") == 0) return buffer.substr(4);
    return buffer;
}

bool SameText(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}
}  // namespace

std::wstring FolderPart(const std::wstring& path) {
    size_t separator = path.rfind(L'\\');
    if (separator != std::wstring::npos) return path.substr(0, separator + 1);
    if (path.size() >= 2 && path[1] == L':') return path.substr(0, 2);
    return std::wstring();
}

namespace {
// A folder part as a path that opens: "D:\\a\\" as "D:\\a"; "C:" and "" as the current folder of
// the drive or the process.
std::wstring OpenableFolder(const std::wstring& folder) {
    std::wstring openable = folder;
    if (openable.size() > 3 && openable.back() == L'\\') openable.pop_back();
    else if (openable.empty() || openable.back() == L':') openable += L".";
    return openable;
}

// The folder part resolved, ending in a backslash; empty when it cannot be opened.
std::wstring ResolvedFolder(const std::wstring& folder) {
    std::wstring resolved = FinalPath(OpenableFolder(folder));
    if (!resolved.empty() && resolved.back() != L'\\') resolved += L'\\';
    return resolved;
}

// Where a path leads, links followed: its volume and its name there. GetFinalPathNameByHandleW
// fails under Wine once the result passes MAX_PATH; the name on the volume has no such limit.
struct Whereabouts {
    DWORD volume = 0;
    std::wstring name;
};
bool WhereaboutsOf(const std::wstring& path, Whereabouts& where) {
    FileHandle file(CreateFileW(LongPathForm(path).c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION information;
    if (!file.Valid() || !GetFileInformationByHandle(file.Get(), &information)) return false;
    where.volume = information.dwVolumeSerialNumber;
    std::vector<DWORD> buffer(1024);  // DWORDs keep FILE_NAME_INFO aligned
    for (;;) {
        auto* name = reinterpret_cast<FILE_NAME_INFO*>(buffer.data());
        const DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(DWORD));
        if (GetFileInformationByHandleEx(file.Get(), FileNameInfo, name, bytes)) {
            where.name.assign(name->FileName, name->FileNameLength / sizeof(wchar_t));
            return true;
        }
        if (GetLastError() != ERROR_MORE_DATA || buffer.size() > 65536) return false;
        buffer.resize(buffer.size() * 2);
    }
}
}  // namespace

std::wstring ResolvedPath(const std::wstring& path) {
    if (path.empty()) return path;
    std::wstring final = FinalPath(path);
    if (!final.empty()) return final;
    const std::wstring folder = FolderPart(path);
    const std::wstring name = path.substr(folder.size());
    std::wstring resolvedFolder = name.empty() ? std::wstring() : ResolvedFolder(folder);
    return resolvedFolder.empty() ? path : resolvedFolder + name;
}

bool IsPlainFile(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(LongPathForm(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) return false;
    // Wine reports a link to a file with the attributes of that file: only where it leads tells.
    const std::wstring folder = FolderPart(path);
    Whereabouts file, inFolder;
    if (!WhereaboutsOf(path, file) || !WhereaboutsOf(OpenableFolder(folder), inFolder)) return false;
    if (inFolder.name.empty() || inFolder.name.back() != L'\\') inFolder.name += L'\\';
    return file.volume == inFolder.volume && SameText(file.name, inFolder.name + path.substr(folder.size()));
}

namespace {
// The documented layout of a symbolic link's reparse data (REPARSE_DATA_BUFFER, its symbolic
// link member); the names are offsets and lengths in bytes into PathBuffer.
struct SymbolicLinkData {
    DWORD Tag;
    WORD DataLength;
    WORD Reserved;
    WORD SubstituteNameOffset;
    WORD SubstituteNameLength;
    WORD PrintNameOffset;
    WORD PrintNameLength;
    ULONG Flags;
    // PathBuffer follows
};
constexpr size_t kSymbolicLinkHeader = sizeof(SymbolicLinkData);

// "..\\b\\c.txt" from "D:\\a\\x\\": "D:\\a\\b\\c.txt"; "\\c.txt" from the folder's drive root.
std::wstring Joined(const std::wstring& folder, const std::wstring& relative) {
    std::wstring joined;
    if (!relative.empty() && relative[0] == L'\\') {
        size_t root = folder.size() >= 2 && folder[1] == L':' ? 2 : 0;
        if (folder.compare(0, 2, L"\\\\") == 0) {  // \\server\share
            root = folder.find(L'\\', 2);
            root = root == std::wstring::npos ? folder.size() : folder.find(L'\\', root + 1);
            if (root == std::wstring::npos) root = folder.size();
        }
        joined = folder.substr(0, root) + relative;
    } else {
        joined = folder + relative;
    }
    // Dots and double dots resolved by name only, as the system resolves a relative link.
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetFullPathNameW(joined.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
        if (length == 0) return joined;
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        full.resize(length + 1);
    }
}
}  // namespace

bool LinkTargetFromReparseData(const void* data, size_t size, const std::wstring& linkPath, std::wstring& target) {
    if (size < kSymbolicLinkHeader) return false;
    SymbolicLinkData head;
    memcpy(&head, data, kSymbolicLinkHeader);
    if (head.Tag != IO_REPARSE_TAG_SYMLINK) return false;
    const size_t begin = kSymbolicLinkHeader + head.SubstituteNameOffset;
    const size_t length = head.SubstituteNameLength;
    if (length == 0 || length % sizeof(wchar_t) != 0 || begin + length > size) return false;
    std::wstring name(length / sizeof(wchar_t), L'\0');
    memcpy(&name[0], static_cast<const unsigned char*>(data) + begin, length);
    if (head.Flags & SYMLINK_FLAG_RELATIVE) {
        target = Joined(FolderPart(linkPath), name);
        return true;
    }
    // An absolute target is an NT path: \??\C:\... or \??\UNC\server\share\...
    if (name.compare(0, 8, L"\\??\\UNC\\") == 0) target = L"\\\\" + name.substr(8);
    else if (name.compare(0, 4, L"\\??\\") == 0) target = name.substr(4);
    else return false;
    return true;
}

bool ReadLinkTarget(const std::wstring& path, std::wstring& target) {
    // The link itself, not what it names, which may be missing.
    FileHandle link(CreateFileW(LongPathForm(path).c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!link.Valid()) return false;
    std::vector<DWORD> buffer(MAXIMUM_REPARSE_DATA_BUFFER_SIZE / sizeof(DWORD));  // DWORDs keep it aligned
    DWORD got = 0;
    if (!DeviceIoControl(link.Get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer.data(),
                         static_cast<DWORD>(buffer.size() * sizeof(DWORD)), &got, nullptr))
        return false;
    return LinkTargetFromReparseData(buffer.data(), got, path, target);
}

}  // namespace note
