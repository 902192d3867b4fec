#include "storage/ResolvedPath.h"

#include <windows.h>

#include "storage/FileHandle.h"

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

}  // namespace note
