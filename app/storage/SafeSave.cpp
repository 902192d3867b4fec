#include "app/storage/SafeSave.h"

#include <vector>

#include "app/storage/Contents.h"
#include "app/storage/FileHandle.h"
#include "app/storage/ResolvedPath.h"
#include "app/storage/WriterMark.h"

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

// Only once the note at `target` is whole, and only what no live writer holds: a save holds its
// temporary files open and marked until its note is in place. Folders and links of such names are
// left alone: a link's deletion under Wine deletes the file it points to.
void RemoveLeftovers(FileOperations& files, const std::wstring& target) {
    for (const Leftover& leftover : LeftoversOf(files, target)) {
        if (!IsPlainFile(leftover.path, files) || !WriterGone(files, leftover.path)) continue;
        DWORD attributes = files.Attributes(leftover.path);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            files.SetAttributes(leftover.path, attributes & ~FILE_ATTRIBUTE_READONLY);
        files.Delete(leftover.path);
    }
}

// The note's temporary files, made new: the part file open for writing and marked, shared for
// nothing but its own renames (so no sweep on this machine opens it), or no handle with the last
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
        FileHandle file(files, files.Create(part, GENERIC_WRITE, FILE_SHARE_DELETE, CREATE_NEW));
        if (file.Valid() && MarkLive(files, file.Get())) return file;
        // Taken by a sweep in the moment before the mark: the file is not ours to write.
        if (file.Valid()) continue;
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
    Save(FileOperations& files, ByteBuffers buffers, const LastSeen* lastSeen)
        : files_(files), wait_(files), buffers_(buffers), lastSeen_(lastSeen), file_(files, INVALID_HANDLE_VALUE) {}

    SaveReport Run(const std::wstring& path) {
        if (path.empty()) return report_;
        if (lastSeen_) report_.Seen.Conflict = lastSeen_->Conflict;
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

    // The new note in a temporary file of its own beside the target, on disk before any rename (so
    // a crash leaves the old note or the whole new one), with the old note's attributes, then named
    // whole_; it stays open, and marked, until it is in place. A folder that takes no new file gets
    // the note written where it lies.
    Step WriteTemporary() {
        std::wstring part;
        file_ = CreateTemporary(files_, wait_, target_, part, whole_);
        if (!file_.Valid()) {
            const DWORD error = FailureCode();
            return exists_ && error == ERROR_ACCESS_DENIED ? InPlace() : Fail(error);
        }
        DWORD error = 0;
        if (!WriteRange(files_, file_.Get(), buffers_, 0, LengthOf(buffers_)) || !files_.Flush(file_.Get()))
            error = FailureCode();
        if (error != 0) return Discard(part, error);
        if (exists_ && (attributes_ & kKeptAttributes)) files_.SetAttributes(part, attributes_ & kKeptAttributes);
        if (!MoveWaiting(files_, wait_, part, whole_, MOVEFILE_WRITE_THROUGH)) return Discard(part, FailureCode());
        return Step::Next;
    }

    // whole_ in the target's place: where nothing is, the name given; over the old note, one rename,
    // or for a save that keeps another writer's text, the old note moved aside first. A folder that
    // refuses the rename gets the note written where it lies.
    Step Commit() {
        if (!exists_) return PlaceWhole();
        if (lastSeen_) return SwapIn();
        // One rename(2) under Wine, one step on Windows: the note is never missing on the way.
        if (!MoveWaiting(files_, wait_, whole_, target_, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            const DWORD error = FailureCode();
            // A new note's only copy stays for RecoverMissingFile; beside an old note it is not needed.
            if (files_.Attributes(target_) == INVALID_FILE_ATTRIBUTES) return Fail(error);
            Discard(whole_, error);
            return error == ERROR_ACCESS_DENIED ? InPlace() : Fail(error);
        }
        return Saved();
    }

    // No other program has the file open: share mode 0 admits no other handle. A rename of a file
    // open elsewhere is refused anyway (Wine refuses it whatever the open shares, Windows unless
    // the open shares delete); this tells it before anything is written, and on Windows keeps the
    // note from being moved under a program that shares everything.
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

    // The file at the path moved aside, then whole_ given the path where no name is: from the move
    // on, no other writer can replace what this save judges. A file that takes the path in the
    // moment between is moved aside in turn. What was moved is judged once the note is in place.
    Step SwapIn() {
        std::vector<std::wstring> asides;
        for (unsigned round = 0; round < kRounds; ++round) {
            std::wstring aside;
            const DWORD error = MoveAside(aside);
            if (error == 0) asides.push_back(aside);
            // Gone meanwhile: nothing to keep. Anything else: the file stays where it is, and so does the note.
            else if (error != ERROR_FILE_NOT_FOUND) return GiveUp(asides, error);
            switch (PlaceNew(files_, wait_, whole_, target_)) {
            case Placement::Placed: {
                const Step done = Saved();
                for (const std::wstring& moved : asides) Judge(moved);
                return done;
            }
            case Placement::Failed: return GiveUp(asides, FailureCode());
            case Placement::NameTaken: break;
            }
        }
        return GiveUp(asides, ERROR_FILE_EXISTS);
    }

    // Renames the file at the path to a conflict name no file has; 0, or the Win32 error.
    DWORD MoveAside(std::wstring& aside) {
        const SYSTEMTIME time = files_.LocalTime();
        for (unsigned number = 1; number <= kConflictNames; ++number) {
            aside = ConflictPathFor(target_, time, number);
            if (files_.Attributes(aside) != INVALID_FILE_ATTRIBUTES || GetLastError() != ERROR_FILE_NOT_FOUND)
                continue;
            if (MoveWaiting(files_, wait_, target_, aside, MOVEFILE_WRITE_THROUGH)) return 0;
            const DWORD error = FailureCode();
            if (!NameTaken(error)) return error;
        }
        return ERROR_FILE_EXISTS;
    }

    // A swap that did not end with the note in place: the last file moved aside back at the path,
    // where nothing has come meanwhile; every other one stays where it went, a conflict copy.
    Step GiveUp(std::vector<std::wstring>& asides, DWORD error) {
        if (!asides.empty() && files_.Move(asides.back(), target_, MOVEFILE_WRITE_THROUGH)) asides.pop_back();
        if (!asides.empty()) report_.SetAside = asides.back();
        // A new note's only copy stays for RecoverMissingFile; beside an old note it is not needed.
        if (files_.Attributes(target_) != INVALID_FILE_ATTRIBUTES) Discard(whole_, error);
        if (error == ERROR_ACCESS_DENIED && asides.empty() && files_.Attributes(target_) != INVALID_FILE_ATTRIBUTES)
            return InPlace();
        return Fail(error);
    }

    // What was at the path, moved aside: this copy's own last version, no text or the text just
    // saved is deleted; anything else is another writer's text and stays a conflict copy.
    void Judge(const std::wstring& aside) {
        FileHandle file = OpenAlone(aside);
        // Held by another program: it cannot be told, so it stays.
        if (!file.Valid()) return Kept(aside, Contents());
        const Contents contents = ContentsOfOpen(files_, file.Get());
        if (!NothingToKeep(StampOfHandle(file.Get(), files_), contents)) return Kept(aside, contents, &file);
        if (files_.DeleteOpen(file.Get())) return;
        file.Close();
        files_.Delete(aside);
    }

    // Whether a version of the note holds nothing this save does not keep.
    bool NothingToKeep(const FileStamp& stamp, const Contents& contents) {
        if (contents.Known && (contents.Length == 0 || contents == Written())) return true;
        if (lastSeen_->Content.Known) return contents == lastSeen_->Content;
        return lastSeen_->Stamp.Exists && stamp == lastSeen_->Stamp;
    }

    // Another writer's text at `aside`, open through `file` when it could be read: it renews this
    // run's earlier conflict copy when it holds all of that copy, else it is a conflict copy of its own.
    void Kept(const std::wstring& aside, const Contents& contents, FileHandle* file = nullptr) {
        ConflictCopy kept{aside, contents};
        const ConflictCopy& earlier = report_.Seen.Conflict;
        report_.Renewed = file && !earlier.Path.empty() && Renews(earlier, file->Get());
        if (file) file->Close();
        if (report_.Renewed && files_.Move(aside, earlier.Path, MOVEFILE_WRITE_THROUGH)) kept.Path = earlier.Path;
        else report_.Renewed = false;
        report_.SetAside = kept.Path;
        report_.Seen.Conflict = kept;
    }

    // Whether the earlier conflict copy still holds the bytes this copy put there (its stamp may
    // have changed) and all of them are in the later text, in order; then it is deleted (the later
    // text takes its name).
    bool Renews(const ConflictCopy& earlier, HANDLE later) {
        FileHandle copy(files_, files_.Create(earlier.Path, GENERIC_READ | DELETE, 0, OPEN_EXISTING));
        if (!copy.Valid()) return false;
        Contents held;
        return KeptInOrder(files_, copy.Get(), later, held) && held == earlier.Content && files_.DeleteOpen(copy.Get());
    }

    // A file opened to be read and deleted, with no other open beside it; a holder is waited out.
    FileHandle OpenAlone(const std::wstring& path) {
        for (;;) {
            FileHandle file(files_, files_.Create(path, GENERIC_READ | DELETE, 0, OPEN_EXISTING));
            if (file.Valid() || !wait_.Again(FailureCode())) return file;
        }
    }

    // When the folder takes no new file: the note overwritten where it lies. Not one step, so only
    // for a note that could not be saved at all otherwise.
    Step InPlace() {
        DWORD error = 0;
        FileHandle file = OpenToOverwrite(files_, wait_, target_, error);
        if (!file.Valid()) return Fail(error);
        // Another writer's text would have to move to a new name, which this folder does not take.
        if (lastSeen_ && !NothingToKeep(StampOfHandle(file.Get(), files_), ContentsOfOpen(files_, file.Get())))
            return Fail(ERROR_ACCESS_DENIED);
        error = WriteOver(files_, file.Get(), buffers_);
        if (error != 0) return Fail(error);
        file_ = std::move(file);
        return Saved();
    }

    // whole_ given the note's name where nothing is (a new note).
    Step PlaceWhole() {
        switch (PlaceNew(files_, wait_, whole_, target_)) {
        case Placement::Placed:
            return Saved();
        case Placement::Failed:
            return Fail(FailureCode());  // the whole file stays: the note is missing, so it is recovered
        case Placement::NameTaken:
            break;
        }
        Discard(whole_, 0);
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

    // The new note closed once it is in place (its stamp taken first), and the leftovers of saves
    // whose writers are gone removed.
    Step Saved() {
        // Through the path while this save still holds the file, so the stamp is of this file; the
        // handle's own lacks the volume under Wine once the file has been renamed.
        const FileStamp own = StampOfHandle(file_.Get(), files_), atPath = StampOf(target_, files_);
        report_.Seen.Stamp = atPath.Index == own.Index && atPath.Size == own.Size ? atPath : own;
        if (lastSeen_) report_.Seen.Content = Written();
        // Flushed before it took the path: what a close could still report is too late to matter.
        file_.Close();
        RemoveLeftovers(files_, target_);
        report_.Result = SaveResult::Saved;
        return Step::Done;
    }
    // The temporary file at `path` closed and deleted; the save fails with `error` when it is one.
    Step Discard(const std::wstring& path, DWORD error) {
        file_.Close();
        files_.Delete(path);
        return error ? Fail(error) : Step::Next;
    }
    // The bytes this save writes, told once, when first needed: a save that ends before it writes
    // (a read-only note) hashes nothing.
    const Contents& Written() {
        if (!written_.Known) written_ = ContentsOf(buffers_);
        return written_;
    }
    Step Fail(DWORD error) { return Fail(SaveResultFor(error)); }
    Step Fail(SaveResult result) {
        report_.Result = result;
        return Step::Done;
    }

    FileOperations& files_;
    BriefLockWait wait_;
    ByteBuffers buffers_;
    const LastSeen* lastSeen_;
    // The bytes this save writes, told for the next save (only for a save that keeps other text).
    Contents written_;
    SaveReport report_;
    // The path the next attempt saves to, before its links are followed: the save's own, then
    // where a link to nothing leads; empty once Check has resolved it into target_.
    std::wstring toResolve_;
    std::wstring target_;
    // What Check found at target_, and the whole temporary file WriteTemporary made beside it,
    // open (and marked) until the save ends.
    DWORD attributes_ = INVALID_FILE_ATTRIBUTES;
    bool exists_ = false;
    std::wstring whole_;
    FileHandle file_;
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

SaveReport SaveOverSeen(const std::wstring& path, ByteBuffers buffers, const LastSeen& lastSeen,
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
        if (leftover.kind != TemporaryKind::Whole || !IsPlainFile(leftover.path, files) ||
            !WriterGone(files, leftover.path))
            continue;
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
