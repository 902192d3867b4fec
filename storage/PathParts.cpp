#include "storage/PathParts.h"

namespace note {

std::wstring FolderPart(const std::wstring& path) {
    size_t separator = path.rfind(L'\\');
    if (separator != std::wstring::npos) return path.substr(0, separator + 1);
    if (path.size() >= 2 && path[1] == L':') return path.substr(0, 2);
    return std::wstring();
}

}  // namespace note
