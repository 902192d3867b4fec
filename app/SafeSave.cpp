#include "app/SafeSave.h"

#include <vector>

#include "app/ProgramPath.h"
#include "app/ResolvedPath.h"

namespace note {

namespace {
const wchar_t kPartSuffix[] = L".part";
const wchar_t kWholeSuffix[] = L".whole";
// Attributes a new note takes over from the old one; read-only notes are never replaced.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
// Names of earlier attempts taken already: after this many the folder is not usable.
constexpr unsigned kAttempts = 64;

// The last error of a call that failed, never 0 (which would read as success).
DWORD FailureCode() {
    DWORD error = GetLastError();
    return error ? error : ERROR_GEN_FAILURE;
}

bool EndsWith(const std::wstring& text, const wchar_t* suffix) {
    size_t length = wcslen(suffix);
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

bool WriteBuffers(FileOperations& files, HANDLE file, ByteBuffers buffers) {
    for (const Bytes& buffer : buffers) {
        if (buffer.empty()) continue;
        if (buffer.size() > MAXDWORD) {
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        if (!files.Write(file, buffer.data(), static_cast<DWORD>(buffer.size()))) return false;
    }
    return true;
}

// Writes, ends and flushes an open file; closes it on every path. Win32 error, 0 when all went well.
DWORD WriteAndClose(FileOperations& files, HANDLE file, ByteBuffers buffers, bool setEnd) {
    DWORD error = 0;
    if (!WriteBuffers(files, file, buffers) || (setEnd && !files.SetEnd(file)) || !files.Flush(file))
        error = FailureCode();
    if (!files.Close(file) && error == 0) error = FailureCode();
    return error;
}

// When the folder takes no new file: the note overwritten where it lies. Not one step, so only
// for a note that could not be saved at all otherwise.
SaveResult SaveInPlace(FileOperations& files, const std::wstring& target, ByteBuffers buffers) {
    HANDLE file = files.Create(target, GENERIC_WRITE, 0, OPEN_EXISTING);
    if (file == INVALID_HANDLE_VALUE) return SaveResultFor(FailureCode());
    DWORD error = WriteAndClose(files, file, buffers, true);
    return error ? SaveResultFor(error) : SaveResult::Saved;
}

// The temporary files of saves of `target` in its folder, each with its kind and write time.
struct Leftover {
    std::wstring path;
    TemporaryKind kind;
    FILETIME written;
};
std::vector<Leftover> LeftoversOf(const std::wstring& target) {
    std::vector<Leftover> found;
    const std::wstring folder = FolderPart(target);
    const std::wstring fileName = target.substr(folder.size());
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(LongPathForm(target + L".*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return found;
    do {
        TemporaryKind kind = TemporaryKindOf(fileName, data.cFileName);
        if (kind != TemporaryKind::None) found.push_back({folder + data.cFileName, kind, data.ftLastWriteTime});
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return found;
}

// Only once the note at `target` is whole. Folders and links of such names are left alone: a
// link's deletion under Wine deletes the file it points to. A save still writing its own part
// file holds it open with no sharing, so the deletion fails and that save goes on.
void RemoveLeftovers(FileOperations& files, const std::wstring& target) {
    for (const Leftover& leftover : LeftoversOf(target)) {
        if (!IsPlainFile(leftover.path)) continue;
        DWORD attributes = files.Attributes(leftover.path);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            files.SetAttributes(leftover.path, attributes & ~FILE_ATTRIBUTE_READONLY);
        files.Delete(leftover.path);
    }
}

// The note's temporary files, made new: the part file open for writing, or INVALID_HANDLE_VALUE
// with the last error of the failed creation.
HANDLE CreateTemporary(FileOperations& files, const std::wstring& target, std::wstring& part, std::wstring& whole) {
    DWORD error = ERROR_FILE_EXISTS;
    for (unsigned attempt = 0; attempt < kAttempts; ++attempt) {
        const std::wstring base = target + L"." + files.UniqueId(attempt);
        part = base + kPartSuffix;
        whole = base + kWholeSuffix;
        // A stale name of either kind, even a dangling link, is skipped rather than replaced.
        if (files.Attributes(whole) != INVALID_FILE_ATTRIBUTES) continue;
        HANDLE file = files.Create(part, GENERIC_WRITE, 0, CREATE_NEW);
        if (file != INVALID_HANDLE_VALUE) return file;
        error = FailureCode();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}
}  // namespace

SaveResult SaveResultFor(DWORD error) {
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return SaveResult::DiskFull;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
        return SaveResult::NoAccess;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return SaveResult::InUse;
    default:
        return SaveResult::Failed;
    }
}

TemporaryKind TemporaryKindOf(const std::wstring& fileName, const std::wstring& name) {
    if (name.size() <= fileName.size() + 1 || name.compare(0, fileName.size(), fileName) != 0 ||
        name[fileName.size()] != L'.')
        return TemporaryKind::None;
    TemporaryKind kind;
    size_t suffix;
    if (EndsWith(name, kPartSuffix)) {
        kind = TemporaryKind::Part;
        suffix = wcslen(kPartSuffix);
    } else if (EndsWith(name, kWholeSuffix)) {
        kind = TemporaryKind::Whole;
        suffix = wcslen(kWholeSuffix);
    } else {
        return TemporaryKind::None;
    }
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

SaveResult SaveWholeFile(const std::wstring& path, ByteBuffers buffers, FileOperations& files) {
    if (path.empty()) return SaveResult::Failed;
    // Through a link to the file it names: the temporary file beside that file, the link untouched.
    const std::wstring target = ResolvedPath(path);
    const DWORD attributes = files.Attributes(target);
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists) {
        DWORD error = FailureCode();
        if (error != ERROR_FILE_NOT_FOUND) return SaveResultFor(error);
    } else {
        if (attributes & FILE_ATTRIBUTE_READONLY) return SaveResult::ReadOnly;
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return SaveResult::Failed;
        // Not replaced under another program that holds it open, whatever it shares (a rename
        // over it would succeed under Wine); share mode 0 admits no other handle.
        HANDLE probe = files.Create(target, GENERIC_WRITE, 0, OPEN_EXISTING);
        if (probe == INVALID_HANDLE_VALUE) return SaveResultFor(FailureCode());
        files.Close(probe);
    }

    std::wstring part, whole;
    HANDLE file = CreateTemporary(files, target, part, whole);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = FailureCode();
        if (exists && error == ERROR_ACCESS_DENIED) return SaveInPlace(files, target, buffers);
        return SaveResultFor(error);
    }
    // On disk and closed before any rename, so a crash leaves the old note or the whole new one.
    DWORD error = WriteAndClose(files, file, buffers, false);
    if (error != 0) {
        files.Delete(part);
        return SaveResultFor(error);
    }
    if (exists && (attributes & kKeptAttributes)) files.SetAttributes(part, attributes & kKeptAttributes);
    if (!files.Move(part, whole, MOVEFILE_WRITE_THROUGH)) {
        error = FailureCode();
        files.Delete(part);
        return SaveResultFor(error);
    }
    // One rename(2) under Wine, one step on Windows: the note is never missing on the way.
    if (!files.Move(whole, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = FailureCode();
        // A new note's only copy stays for RecoverMissingFile; beside an old note it is not needed.
        if (exists && files.Attributes(target) != INVALID_FILE_ATTRIBUTES) {
            files.Delete(whole);
            if (error == ERROR_ACCESS_DENIED) return SaveInPlace(files, target, buffers);
        }
        return SaveResultFor(error);
    }
    RemoveLeftovers(files, target);
    return SaveResult::Saved;
}

bool RecoverMissingFile(const std::wstring& path, FileOperations& files) {
    if (path.empty()) return false;
    if (files.Attributes(path) != INVALID_FILE_ATTRIBUTES || GetLastError() != ERROR_FILE_NOT_FOUND) return false;
    const std::wstring target = ResolvedPath(path);
    const Leftover* newest = nullptr;
    const std::vector<Leftover> leftovers = LeftoversOf(target);
    for (const Leftover& leftover : leftovers) {
        if (leftover.kind != TemporaryKind::Whole || !IsPlainFile(leftover.path)) continue;
        if (newest && CompareFileTime(&leftover.written, &newest->written) < 0) continue;
        if (newest && CompareFileTime(&leftover.written, &newest->written) == 0 && leftover.path < newest->path)
            continue;
        newest = &leftover;
    }
    // Never over a note that has appeared meanwhile.
    return newest && files.Move(newest->path, target, MOVEFILE_WRITE_THROUGH);
}

}  // namespace note
