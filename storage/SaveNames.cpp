#include "storage/SaveNames.h"

#include <cwchar>
#include <utility>

#include "storage/ResolvedPath.h"
#include "win/Digits.h"

namespace note {

namespace {

bool EndsWith(const std::wstring& text, const wchar_t* suffix) {
    size_t length = wcslen(suffix);
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}
}  // namespace

TemporaryKind TemporaryKindOf(const std::wstring& fileName, const std::wstring& name) {
    if (name.size() <= fileName.size() + 1 || name.compare(0, fileName.size(), fileName) != 0 ||
        name[fileName.size()] != L'.')
        return TemporaryKind::None;
    const std::pair<const wchar_t*, TemporaryKind> kinds[] = {
        {kPartSuffix, TemporaryKind::Part}, {kWholeSuffix, TemporaryKind::Whole}, {kAsideSuffix, TemporaryKind::Aside}};
    TemporaryKind kind = TemporaryKind::None;
    size_t suffix = 0;
    for (const auto& [ending, itsKind] : kinds) {
        if (!EndsWith(name, ending)) continue;
        kind = itsKind;
        suffix = wcslen(ending);
    }
    if (kind == TemporaryKind::None) return kind;
    const size_t begin = fileName.size() + 1;
    if (name.size() <= begin + suffix) return TemporaryKind::None;
    // The id between the dots: hexadecimal digits and hyphens, as UniqueId makes them.
    for (size_t i = begin; i < name.size() - suffix; ++i) {
        wchar_t c = name[i];
        bool idChar = (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F') || (c >= L'a' && c <= L'f') || c == L'-';
        if (!idChar) return TemporaryKind::None;
    }
    return kind;
}

std::wstring ConflictPathFor(const std::wstring& path, const SYSTEMTIME& time, unsigned number) {
    const size_t nameBegin = FolderPart(path).size();
    // The extension is what follows the name's last dot; a name that only starts with a dot has none.
    size_t dot = path.rfind(L'.');
    if (dot == std::wstring::npos || dot <= nameBegin) dot = path.size();
    std::wstring inserted = L" (\u51b2\u7a81 " + Digits(time.wYear, 4) + L"-" + Digits(time.wMonth, 2) + L"-" +
                            Digits(time.wDay, 2) + L" " + Digits(time.wHour, 2) + L"-" + Digits(time.wMinute, 2) +
                            L"-" + Digits(time.wSecond, 2);
    if (number > 1) inserted += L" " + Digits(number, 1);
    inserted += L")";
    return path.substr(0, dot) + inserted + path.substr(dot);
}

}  // namespace note
