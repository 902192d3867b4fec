#include "storage/NotePath.h"

namespace note {

bool IsRootDirectory(const std::wstring& programDirectory) {
    std::wstring path = programDirectory;
    if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0) path = L"\\\\" + path.substr(8);
    else if (path.compare(0, 4, L"\\\\?\\") == 0) path = path.substr(4);
    if (path.size() == 2 && path[1] == L':') return true;
    if (path.compare(0, 2, L"\\\\") != 0) return false;
    // \\server\share and nothing after it.
    const size_t share = path.find(L'\\', 2);
    return share != std::wstring::npos && share > 2 && share + 1 < path.size() &&
           path.find(L'\\', share + 1) == std::wstring::npos;
}

}  // namespace note
