#include "win/LongPath.h"

#include <windows.h>

namespace note {

namespace {
// Below this length every file call takes a plain path; CreateDirectoryW stops 12 short of MAX_PATH.
constexpr size_t kPlainPathLimit = MAX_PATH - 12;
}  // namespace

std::wstring LongPathForm(const std::wstring& path) {
    if (path.size() < kPlainPathLimit) return path;
    if (path.compare(0, 4, L"\\\\?\\") == 0 || path.compare(0, 4, L"\\\\.\\") == 0) return path;
    if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') return L"\\\\?\\" + path;
    if (path.compare(0, 2, L"\\\\") == 0) return L"\\\\?\\UNC\\" + path.substr(2);
    return path;  // relative: the prefix would take it literally
}

}  // namespace note
