#include "storage/LinkData.h"

#include <windows.h>
#include <winioctl.h>

#include <cstring>

#include "storage/PathParts.h"

namespace note {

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
