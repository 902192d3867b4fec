#include "app/storage/SafeSave.h"

#include <vector>

#include "app/storage/FileHandle.h"
#include "app/storage/ResolvedPath.h"

namespace note {

namespace {
const wchar_t kPartSuffix[] = L".part";
const wchar_t kWholeSuffix[] = L".whole";
// Attributes a new note takes over from the old one; read-only notes are never replaced.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
// Names of earlier attempts taken already: after this many the folder is not usable.
constexpr unsigned kAttempts = 64;
// Links to nothing followed, or notes that appeared under a save, before the save gives up.
constexpr unsigned kRounds = 8;
// Conflict names tried for one set-aside.
constexpr unsigned kConflictNames = 100;

bool NameTaken(DWORD error) { return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS; }

// Writes, flushes and closes a new file; closes it on every path. Win32 error, 0 when all went well.
DWORD WriteAndClose(FileOperations& files, FileHandle& file, ByteBuffers buffers) {
    DWORD error = 0;
    if (!WriteRange(files, file.Get(), buffers, 0, LengthOf(buffers)) || !files.Flush(file.Get()))
        error = FailureCode();
    if (!file.Close() && error == 0) error = FailureCode();
    return error;
}

// A move tried again while another program holds the file for a moment. A rename over a file
// that is open elsewhere is refused with access denied (on Windows without delete sharing, under
// Wine whatever the open shares), so that may pass too.
bool MoveWaiting(FileOperations& files, BriefLockWait& wait, const std::wstring& from, const std::wstring& to,
                 DWORD flags) {
    while (!files.Move(from, to, flags)) {
        const DWORD error = FailureCode();
        if (!wait.Again(error, true)) {
            SetLastError(error);
            return false;
        }
    }
    return true;
}

// The temporary files of saves of `target` in its folder, each with its kind and write time.
struct Leftover {
    std::wstring path;
    TemporaryKind kind;
    FILETIME written;
};
std::vector<Leftover> LeftoversOf(FileOperations& files, const std::wstring& target) {
    std::vector<Leftover> found;
    const std::wstring folder = FolderPart(target);
    const std::wstring fileName = target.substr(folder.size());
    for (const FileOperations::Found& name : files.Find(target + L".*")) {
        TemporaryKind kind = TemporaryKindOf(fileName, name.name);
        if (kind != TemporaryKind::None) found.push_back({folder + name.name, kind, name.written});
    }
    return found;
}

// Only once the note at `target` is whole. Folders and links of such names are left alone: a
// link's deletion under Wine deletes the file it points to. A save still writing its own part
// file holds it open with no sharing, so the deletion fails and that save goes on.
void RemoveLeftovers(FileOperations& files, const std::wstring& target) {
    for (const Leftover& leftover : LeftoversOf(files, target)) {
        if (!IsPlainFile(leftover.path, files)) continue;
        DWORD attributes = files.Attributes(leftover.path);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            files.SetAttributes(leftover.path, attributes & ~FILE_ATTRIBUTE_READONLY);
        files.Delete(leftover.path);
    }
}

// The note's temporary files, made new: the part file open for writing, or no handle with the last
// error of the failed creation.
FileHandle CreateTemporary(FileOperations& files, BriefLockWait& wait, const std::wstring& target, std::wstring& part,
                           std::wstring& whole) {
    DWORD error = ERROR_FILE_EXISTS;
    for (unsigned attempt = 0; attempt < kAttempts; ++attempt) {
        const std::wstring base = target + L"." + files.UniqueId(attempt);
        part = base + kPartSuffix;
        whole = base + kWholeSuffix;
        // A stale name of either kind, even a dangling link, is skipped rather than replaced.
        if (files.Attributes(whole) != INVALID_FILE_ATTRIBUTES) continue;
        FileHandle file(files, files.Create(part, GENERIC_WRITE, 0, CREATE_NEW));
        if (file.Valid()) return file;
        error = FailureCode();
        if (NameTaken(error)) continue;
        // Access denied here is the folder refusing new files, every time: not waited for.
        if (!wait.Again(error)) break;
        --attempt;
    }
    SetLastError(error);
    return FileHandle(files, INVALID_HANDLE_VALUE);
}

// Gives `whole` the name `target` where no name is yet. Placed, or the name is taken by something
// (perhaps a link to nothing, which Wine shows to no other call), or another failure.
enum class Placement { Placed, NameTaken, Failed };
Placement PlaceNew(FileOperations& files, BriefLockWait& wait, const std::wstring& whole, const std::wstring& target) {
    // A second name is made only where there is none, so nothing is replaced, whatever it is.
    for (;;) {
        if (files.HardLink(target, whole)) {
            files.Delete(whole);
            return Placement::Placed;
        }
        const DWORD error = FailureCode();
        if (NameTaken(error)) {
            SetLastError(error);
            return Placement::NameTaken;
        }
        if (!wait.Again(error)) break;
    }
    // No second names on this file system (FAT, some shares), which then has no links either.
    if (MoveWaiting(files, wait, whole, target, MOVEFILE_WRITE_THROUGH)) return Placement::Placed;
    return NameTaken(GetLastError()) ? Placement::NameTaken : Placement::Failed;
}

// One save, from the file's final path to its last rename.
class Save {
public:
    Save(FileOperations& files, ByteBuffers buffers, const FileStamp* lastSeen)
        : files_(files), wait_(files), buffers_(buffers), lastSeen_(lastSeen) {}

    SaveReport Run(const std::wstring& path) {
        if (path.empty()) return report_;
        toResolve_ = path;
        for (unsigned round = 0; round < kRounds; ++round)
            if (Attempt() != Step::StartOver) return report_;
        report_.Result = SaveResult::Failed;
        return report_;
    }

private:
    // How a step of an attempt went: on to the next step; over again at target_ (a link to
    // nothing followed to where it leads, a file that appeared at the path meanwhile); or done,
    // the report told.
    enum class Step { Next, StartOver, Done };

    // One attempt: what is at the target checked, the new note written beside it, then put in its place.
    Step Attempt() {
        Step step = Check();
        if (step == Step::Next) step = WriteTemporary();
        if (step == Step::Next) step = Commit();
        return step;
    }

    // Resolves the path the attempt saves to and looks at what is there: nothing yet (a new
    // note), or a file no other program holds. A read-only note or a folder ends the save; a link
    // to nothing is followed to where it leads.
    Step Check() {
        if (!toResolve_.empty()) {
            // Through a link to the file it names: the temporary file beside that file, the link untouched.
            target_ = ResolvedPath(toResolve_, files_);
            toResolve_.clear();
        }
        attributes_ = files_.Attributes(target_);
        exists_ = attributes_ != INVALID_FILE_ATTRIBUTES;
        if (!exists_) {
            const DWORD error = FailureCode();
            return error == ERROR_FILE_NOT_FOUND ? Step::Next : Fail(error);
        }
        if (attributes_ & FILE_ATTRIBUTE_READONLY) return Fail(SaveResult::ReadOnly);
        if (attributes_ & FILE_ATTRIBUTE_DIRECTORY) return Fail(SaveResult::Failed);
        // Windows shows a link to nothing as the link itself: where it leads is saved instead.
        if ((attributes_ & FILE_ATTRIBUTE_REPARSE_POINT) && IsDanglingLink()) return FollowLink();
        return Probe();
    }

    // The new note in a temporary file of its own beside the target, on disk and closed before any
    // rename (so a crash leaves the old note or the whole new one), with the old note's attributes,
    // then named whole_. A folder that takes no new file gets the note written where it lies.
    Step WriteTemporary() {
        std::wstring part;
        FileHandle file = CreateTemporary(files_, wait_, target_, part, whole_);
        if (!file.Valid()) {
            const DWORD error = FailureCode();
            return exists_ && error == ERROR_ACCESS_DENIED ? InPlace() : Fail(error);
        }
        DWORD error = WriteAndClose(files_, file, buffers_);
        if (error != 0) {
            files_.Delete(part);
            return Fail(error);
        }
        if (exists_ && (attributes_ & kKeptAttributes)) files_.SetAttributes(part, attributes_ & kKeptAttributes);
        if (!MoveWaiting(files_, wait_, part, whole_, MOVEFILE_WRITE_THROUGH)) {
            error = FailureCode();
            files_.Delete(part);
            return Fail(error);
        }
        return Step::Next;
    }

    // whole_ in the target's place: another writer's text moved aside first, then one rename over
    // the old note, or the name given where nothing is. A folder that refuses the rename gets the
    // note written where it lies.
    Step Commit() {
        // As late as can be: another writer's text is moved aside just before ours takes its place.
        if (SetAsideChanged() != Step::Next) {
            files_.Delete(whole_);
            return Step::Done;
        }
        if (!exists_ || !report_.SetAside.empty()) return PlaceWhole();
        // One rename(2) under Wine, one step on Windows: the note is never missing on the way.
        if (!MoveWaiting(files_, wait_, whole_, target_, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            const DWORD error = FailureCode();
            // A new note's only copy stays for RecoverMissingFile; beside an old note it is not needed.
            if (files_.Attributes(target_) != INVALID_FILE_ATTRIBUTES) {
                files_.Delete(whole_);
                if (error == ERROR_ACCESS_DENIED) return InPlace();
            }
            return Fail(error);
        }
        return Saved();
    }

    // No other program has the file open: share mode 0 admits no other handle. A rename over a
    // file open elsewhere is refused anyway (Wine refuses it whatever the open shares, Windows
    // unless the open shares delete); this tells it before anything is written, and on Windows
    // keeps the note from being replaced under a program that shares everything.
    Step Probe() {
        for (;;) {
            FileHandle probe(files_, files_.Create(target_, GENERIC_WRITE, 0, OPEN_EXISTING));
            if (probe.Valid()) {
                probe.Close();
                return Step::Next;
            }
            const DWORD error = FailureCode();
            if (!wait_.Again(error, error == ERROR_ACCESS_DENIED && BeingReplaced(files_, target_)))
                return Fail(error);
        }
    }

    // When the folder takes no new file: the note overwritten where it lies. Not one step, so only
    // for a note that could not be saved at all otherwise.
    Step InPlace() {
        // Another writer's text would have to move to a new name, which this folder does not take.
        if (report_.SetAside.empty() && ChangedSinceSeen()) return Fail(ERROR_ACCESS_DENIED);
        DWORD error = WriteInPlace(files_, wait_, target_, buffers_);
        return error ? Fail(error) : Saved();
    }

    // whole_ given the note's name where nothing is (a new note, or the other text moved aside).
    Step PlaceWhole() {
        switch (PlaceNew(files_, wait_, whole_, target_)) {
        case Placement::Placed:
            return Saved();
        case Placement::Failed: {
            DWORD error = FailureCode();
            PutBack();
            return Fail(error);  // the whole file stays: when the note is missing it is recovered
        }
        case Placement::NameTaken:
            break;
        }
        files_.Delete(whole_);
        PutBack();
        // A file that appeared meanwhile is saved over (or set aside) as any other.
        if (files_.Attributes(target_) != INVALID_FILE_ATTRIBUTES) return Step::StartOver;
        // Seen by nothing but the name's creation: a link to nothing (Wine shows no other sign).
        return FollowLink();
    }

    // Whether target_, which the system shows, is a link that leads nowhere.
    bool IsDanglingLink() {
        FileHandle file(files_, files_.Create(target_, FILE_READ_ATTRIBUTES,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING));
        if (file.Valid()) return false;
        DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    }

    // Starts over where the link at target_ leads; when that cannot be found out, fails rather
    // than replace the link.
    Step FollowLink() {
        std::wstring next;
        if (!files_.LinkTarget(target_, next) || next.empty()) return Fail(SaveResult::Failed);
        toResolve_ = next;
        return Step::StartOver;
    }

    // When the file now at the note's path is not the one last seen, it is renamed aside in its
    // folder. Done (with the reason in the report) when that was needed and failed.
    Step SetAsideChanged() {
        if (!report_.SetAside.empty() || !ChangedSinceSeen()) return Step::Next;
        const SYSTEMTIME time = files_.LocalTime();
        for (unsigned number = 1; number <= kConflictNames; ++number) {
            const std::wstring aside = ConflictPathFor(target_, time, number);
            if (files_.Attributes(aside) != INVALID_FILE_ATTRIBUTES || GetLastError() != ERROR_FILE_NOT_FOUND)
                continue;
            if (MoveWaiting(files_, wait_, target_, aside, MOVEFILE_WRITE_THROUGH)) {
                report_.SetAside = aside;
                return Step::Next;
            }
            const DWORD error = FailureCode();
            if (!NameTaken(error)) return Fail(error);
        }
        return Fail(SaveResult::Failed);
    }

    // Whether a file is at the note's path that is not the one last seen.
    bool ChangedSinceSeen() {
        if (!lastSeen_) return false;
        const FileStamp now = StampOf(target_, files_);
        return now.Exists && now != *lastSeen_;
    }

    // After a set-aside whose save then failed: the other text back at the note's path.
    void PutBack() {
        if (!report_.SetAside.empty() && files_.Move(report_.SetAside, target_, MOVEFILE_WRITE_THROUGH))
            report_.SetAside.clear();
    }

    Step Saved() {
        RemoveLeftovers(files_, target_);
        report_.Result = SaveResult::Saved;
        report_.Stamp = StampOf(target_, files_);
        return Step::Done;
    }
    Step Fail(DWORD error) { return Fail(SaveResultFor(error)); }
    Step Fail(SaveResult result) {
        report_.Result = result;
        return Step::Done;
    }

    FileOperations& files_;
    BriefLockWait wait_;
    ByteBuffers buffers_;
    const FileStamp* lastSeen_;
    SaveReport report_;
    // The path the next attempt saves to, before its links are followed: the save's own, then
    // where a link to nothing leads; empty once Check has resolved it into target_.
    std::wstring toResolve_;
    std::wstring target_;
    // What Check found at target_, and the whole temporary file WriteTemporary made beside it.
    DWORD attributes_ = INVALID_FILE_ATTRIBUTES;
    bool exists_ = false;
    std::wstring whole_;
};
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

SaveResult SaveWholeFile(const std::wstring& path, ByteBuffers buffers, FileOperations& files) {
    return Save(files, buffers, nullptr).Run(path).Result;
}

SaveReport SaveOverSeen(const std::wstring& path, ByteBuffers buffers, const FileStamp& lastSeen,
                        FileOperations& files) {
    return Save(files, buffers, &lastSeen).Run(path);
}

bool RecoverMissingFile(const std::wstring& path, FileOperations& files) {
    if (path.empty()) return false;
    if (files.Attributes(path) != INVALID_FILE_ATTRIBUTES || GetLastError() != ERROR_FILE_NOT_FOUND) return false;
    const std::wstring target = ResolvedPath(path, files);
    const Leftover* newest = nullptr;
    const std::vector<Leftover> leftovers = LeftoversOf(files, target);
    for (const Leftover& leftover : leftovers) {
        if (leftover.kind != TemporaryKind::Whole || !IsPlainFile(leftover.path, files)) continue;
        if (newest && CompareFileTime(&leftover.written, &newest->written) < 0) continue;
        if (newest && CompareFileTime(&leftover.written, &newest->written) == 0 && leftover.path < newest->path)
            continue;
        newest = &leftover;
    }
    if (!newest) return false;
    // Never over a note that has appeared meanwhile, nor over a link to nothing.
    BriefLockWait wait(files);
    return PlaceNew(files, wait, newest->path, target) == Placement::Placed;
}

}  // namespace note
