#include "storage/SafeSave.h"

#include <vector>

#include "storage/BriefLock.h"
#include "storage/Contents.h"
#include "storage/FileHandle.h"
#include "storage/ResolvedPath.h"
#include "storage/WriterMark.h"

namespace note {

namespace {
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

// The note's temporary files, made new: the part file open for writing and marked, shared for
// nothing but its own renames (so no sweep on this machine opens it), or no handle with the last
// error of the failed creation.
FileHandle CreateTemporary(FileOperations& files, BriefLockWait& wait, const std::wstring& target, std::wstring& part,
                           std::wstring& whole) {
    DWORD error = ERROR_FILE_EXISTS;
    for (unsigned attempt = 0; attempt < kAttempts; ++attempt) {
        const std::wstring id = files.UniqueId(attempt);
        part = SaveFileName(target, id, kPartSuffix);
        whole = SaveFileName(target, id, kWholeSuffix);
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

// Gives the file at `from`, a name of the caller's own, the name `to` where no name is yet.
// Placed, or the name is taken by something (perhaps a link to nothing, which Wine shows to no
// other call), or another failure.
enum class Placement { Placed, NameTaken, Failed };
Placement PlaceNew(FileOperations& files, BriefLockWait& wait, const std::wstring& from, const std::wstring& to) {
    // A second name is made only where there is none, so nothing is replaced, whatever it is.
    for (;;) {
        if (files.HardLink(to, from)) {
            files.Delete(from);
            return Placement::Placed;
        }
        const DWORD error = FailureCode();
        if (NameTaken(error)) {
            SetLastError(error);
            return Placement::NameTaken;
        }
        if (!wait.Again(error)) break;
    }
    // No second names on this file system (FAT, some shares), which then has no links either. Under
    // Wine such a rename may still replace a file another Wine prefix puts there in the same instant.
    if (MoveWaiting(files, wait, from, to, MOVEFILE_WRITE_THROUGH)) return Placement::Placed;
    return NameTaken(GetLastError()) ? Placement::NameTaken : Placement::Failed;
}

// Gives the file at `from`, a name of the caller's own, the first conflict name beside `target` that
// no file has (see ConflictPathFor), where no name is: two writers never end up with one name.
// True when it did; `named` is then its path.
bool NameAsConflict(FileOperations& files, BriefLockWait& wait, const std::wstring& from, const std::wstring& target,
                    std::wstring& named) {
    const SYSTEMTIME time = files.LocalTime();
    for (unsigned number = 1; number <= kConflictNames; ++number) {
        named = ConflictPathFor(target, time, number);
        const Placement placement = PlaceNew(files, wait, from, named);
        if (placement == Placement::Placed) return true;
        if (placement == Placement::Failed) return false;
    }
    return false;
}

// Only once the note at `target` is whole, and only what no live writer holds: a save holds its
// temporary files open and marked until its note is in place. Files moved aside are left to the
// start-up (RecoverMissingFile): one another save has just placed carries that save's mark, not
// yet its judge's. Folders and links of such names are left alone: a link's deletion under Wine
// deletes the file it points to.
void RemoveLeftovers(FileOperations& files, const std::wstring& target) {
    for (const Leftover& leftover : LeftoversOf(files, target)) {
        if (leftover.kind == TemporaryKind::Aside || !IsPlainFile(leftover.path, files) ||
            !WriterGone(files, leftover.path))
            continue;
        DWORD attributes = files.Attributes(leftover.path);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            files.SetAttributes(leftover.path, attributes & ~FILE_ATTRIBUTE_READONLY);
        files.Delete(leftover.path);
    }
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
            // Moved aside by another writer's save since it was looked at: looked at again.
            if (error == ERROR_FILE_NOT_FOUND) return Step::StartOver;
            if (!wait_.Again(error, error == ERROR_ACCESS_DENIED && BeingReplaced(files_, target_)))
                return Fail(error);
        }
    }

    // A file this save moved from the path, open (and marked) from the moment after the move until
    // it is judged, so no sweep takes it; `error` is why it could not be opened.
    struct Moved {
        std::wstring path;
        FileHandle file;
        DWORD error;
    };

    // The file at the path moved aside to a name of this save's own, then whole_ given the path
    // where no name is: from the move on, no other writer can replace what this save judges. A file
    // that takes the path in the moment between is moved aside in turn. What was moved is judged
    // once the note is in place.
    Step SwapIn() {
        std::vector<Moved> asides;
        for (unsigned round = 0; round < kRounds; ++round) {
            std::wstring aside;
            const DWORD error = MoveAside(aside);
            if (error == 0) {
                FileHandle file = OpenAlone(aside);
                const DWORD openError = file.Valid() ? 0 : FailureCode();
                asides.push_back({aside, std::move(file), openError});
            } else if (error != ERROR_FILE_NOT_FOUND) {
                // Anything but a file gone meanwhile: it stays where it is, and so does the note.
                return GiveUp(asides, error);
            }
            switch (PlaceNew(files_, wait_, whole_, target_)) {
            case Placement::Placed: {
                const Step done = Saved();
                for (Moved& moved : asides) Judge(moved);
                return done;
            }
            case Placement::Failed: return GiveUp(asides, FailureCode());
            case Placement::NameTaken: break;
            }
        }
        return GiveUp(asides, ERROR_FILE_EXISTS);
    }

    // Renames the file at the path to <path>.<id>.aside, a name no other writer uses (so no
    // rename of another writer's can ever land on it); 0, or the Win32 error.
    DWORD MoveAside(std::wstring& aside) {
        for (unsigned attempt = 0; attempt < kAttempts; ++attempt) {
            aside = SaveFileName(target_, files_.UniqueId(attempt), kAsideSuffix);
            if (files_.Attributes(aside) != INVALID_FILE_ATTRIBUTES || GetLastError() != ERROR_FILE_NOT_FOUND)
                continue;
            if (MoveWaiting(files_, wait_, target_, aside, MOVEFILE_WRITE_THROUGH)) return 0;
            const DWORD error = FailureCode();
            // Under Wine a rename whose file another prefix's save renamed in the same instant
            // fails so: the file is gone from the path, as with ERROR_FILE_NOT_FOUND.
            if (error == ERROR_INVALID_HANDLE) return ERROR_FILE_NOT_FOUND;
            if (!NameTaken(error)) return error;
        }
        return ERROR_FILE_EXISTS;
    }

    // A swap that did not end with the note in place: the last file moved aside back at the path,
    // where nothing has come meanwhile; every other one a conflict copy, unjudged.
    Step GiveUp(std::vector<Moved>& asides, DWORD error) {
        if (!asides.empty() && PlaceNew(files_, wait_, asides.back().path, target_) == Placement::Placed)
            asides.pop_back();
        for (Moved& moved : asides) {
            moved.file.Close();
            Keep(moved.path, Contents());
        }
        // A new note's only copy stays for RecoverMissingFile; beside an old note it is not needed.
        const bool noteThere = files_.Attributes(target_) != INVALID_FILE_ATTRIBUTES;
        if (noteThere) Discard(whole_, error);
        return error == ERROR_ACCESS_DENIED && asides.empty() && noteThere ? InPlace() : Fail(error);
    }

    // What was at the path, moved aside: this copy's own last version, no text or the text just
    // saved is deleted; anything else is another writer's text and becomes a conflict copy.
    void Judge(Moved& moved) {
        // Moved on by another writer's save in the same instant, which judges it in turn.
        if (!moved.file.Valid() && moved.error == ERROR_FILE_NOT_FOUND) return;
        // Held by another program: it cannot be told, so it stays.
        if (!moved.file.Valid()) return Keep(moved.path, Contents());
        const HANDLE file = moved.file.Get();
        const Contents contents = ContentsOfOpen(files_, file);
        const bool keep = !NothingToKeep(StampOfHandle(file, files_), contents);
        if (keep) Keep(moved.path, contents, file);
        const bool deleted = !keep && files_.DeleteOpen(file);
        // Closed now: the conflict copy it became opens to the next judgement (a later file moved by this save).
        moved.file.Close();
        if (!keep && !deleted) files_.Delete(moved.path);
    }

    // Whether a version of the note holds nothing this save does not keep.
    bool NothingToKeep(const FileStamp& stamp, const Contents& contents) {
        if (contents.Known && (contents.Length == 0 || contents == Written())) return true;
        if (lastSeen_->Content.Known) return contents == lastSeen_->Content;
        return lastSeen_->Stamp.Exists && stamp == lastSeen_->Stamp;
    }

    // Another writer's text at `aside` (open through `file` when it could be read) given a
    // conflict name: this run's earlier conflict copy's, renewed, when all of that copy is in it,
    // else a name of its own. It keeps the aside name only when neither can be given.
    void Keep(const std::wstring& aside, const Contents& contents, HANDLE file = INVALID_HANDLE_VALUE) {
        ConflictCopy kept{aside, contents};
        const ConflictCopy& earlier = report_.Seen.Conflict;
        std::wstring named;
        report_.Renewed = file != INVALID_HANDLE_VALUE && !earlier.Path.empty() && Renews(earlier, file) &&
                          PlaceNew(files_, wait_, aside, earlier.Path) == Placement::Placed;
        if (report_.Renewed) kept.Path = earlier.Path;
        else if (NameAsConflict(files_, wait_, aside, target_, named)) kept.Path = named;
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
        return KeptInOrder(files_, copy.Get(), later, held) && held == earlier.Content && files_.DeleteOpen(copy.Get()) &&
               copy.Close();
    }

    // A file moved aside, opened to be read and deleted, with no other open beside it (shared only
    // for its own renaming) and marked as a live writer's, so no sweep elsewhere takes it; a holder
    // is waited out, and so is the writer that just placed it, whose mark it carries until that
    // writer lets go a moment later. Opened for writing too where it may be: Wine takes a lock
    // through a handle that only reads as a shared one on the host, which another prefix's sweep
    // would not see.
    FileHandle OpenAlone(const std::wstring& path) {
        for (;;) {
            FileHandle file(files_, files_.Create(path, GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, OPEN_EXISTING));
            if (!file.Valid() && GetLastError() == ERROR_ACCESS_DENIED)
                file = FileHandle(files_, files_.Create(path, GENERIC_READ | DELETE, FILE_SHARE_DELETE, OPEN_EXISTING));
            const DWORD error = file.Valid() ? 0 : FailureCode();
            bool marked = !file.Valid() || MarkLive(files_, file.Get());
            while (!marked && wait_.Again(ERROR_LOCK_VIOLATION)) marked = MarkLive(files_, file.Get());
            if (file.Valid() || !wait_.Again(error)) {
                SetLastError(error);
                return file;
            }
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
    const std::wstring target = ResolvedPath(path, files);
    const std::vector<Leftover> leftovers = LeftoversOf(files, target);
    BriefLockWait wait(files);
    bool recovered = false;
    if (files.Attributes(path) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND) {
        const Leftover* newest = nullptr;
        for (const Leftover& leftover : leftovers) {
            if (leftover.kind != TemporaryKind::Whole || !IsPlainFile(leftover.path, files) ||
                !WriterGone(files, leftover.path))
                continue;
            if (newest && CompareFileTime(&leftover.written, &newest->written) < 0) continue;
            if (newest && CompareFileTime(&leftover.written, &newest->written) == 0 && leftover.path < newest->path)
                continue;
            newest = &leftover;
        }
        // Never over a note that has appeared meanwhile, nor over a link to nothing.
        recovered = newest && PlaceNew(files, wait, newest->path, target) == Placement::Placed;
    }
    // What a save cut short had moved from the path and not judged may be another writer's text.
    for (const Leftover& leftover : leftovers) {
        std::wstring named;
        if (leftover.kind == TemporaryKind::Aside && IsPlainFile(leftover.path, files) && WriterGone(files, leftover.path))
            NameAsConflict(files, wait, leftover.path, target, named);
    }
    return recovered;
}

}  // namespace note
