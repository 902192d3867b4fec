#include "app/storage/ResolvedPath.h"

#include <windows.h>
#include <winioctl.h>

#include <cstring>

#include "app/storage/FileHandle.h"

namespace note {

namespace {
// The path the system resolves `path` to, in plain form; empty when it cannot be opened.
std::wstring FinalPath(const std::wstring& path, FileOperations& files) {
    FileHandle file(files, files.OpenToLook(path));
    std::wstring final;
    if (!file.Valid() || !files.FinalPath(file.Get(), final)) return std::wstring();
    if (final.compare(0, 8, L"\\\\?\\UNC\\") == 0) return L"\\\\" + final.substr(8);
    if (final.compare(0, 4, L"\\\\?\\") == 0) return final.substr(4);
    return final;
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
std::wstring ResolvedFolder(const std::wstring& folder, FileOperations& files) {
    std::wstring resolved = FinalPath(OpenableFolder(folder), files);
    if (!resolved.empty() && resolved.back() != L'\\') resolved += L'\\';
    return resolved;
}

// Where a path leads, links followed: its volume and its name there. GetFinalPathNameByHandleW
// fails under Wine once the result passes MAX_PATH; the name on the volume has no such limit.
struct Whereabouts {
    DWORD volume = 0;
    std::wstring name;
};
bool WhereaboutsOf(const std::wstring& path, Whereabouts& where, FileOperations& files) {
    FileHandle file(files, files.OpenToLook(path));
    BY_HANDLE_FILE_INFORMATION information;
    if (!file.Valid() || !files.Information(file.Get(), information)) return false;
    where.volume = information.dwVolumeSerialNumber;
    return files.NameOnVolume(file.Get(), where.name);
}
}  // namespace

std::wstring ResolvedPath(const std::wstring& path, FileOperations& files) {
    if (path.empty()) return path;
    std::wstring final = FinalPath(path, files);
    if (!final.empty()) return final;
    const std::wstring folder = FolderPart(path);
    const std::wstring name = path.substr(folder.size());
    std::wstring resolvedFolder = name.empty() ? std::wstring() : ResolvedFolder(folder, files);
    return resolvedFolder.empty() ? path : resolvedFolder + name;
}

bool IsPlainFile(const std::wstring& path, FileOperations& files) {
    DWORD attributes = files.Attributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) return false;
    // Wine reports a link to a file with the attributes of that file: only where it leads tells.
    const std::wstring folder = FolderPart(path);
    Whereabouts file, inFolder;
    if (!WhereaboutsOf(path, file, files) || !WhereaboutsOf(OpenableFolder(folder), inFolder, files)) return false;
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

}  // namespace note
