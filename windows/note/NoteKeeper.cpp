#include "windows/note/NoteKeeper.h"

#include <utility>

#include "storage/NoteLocation.h"
#include "storage/WholeFile.h"
#include "windows/Window.h"
#include "windows/note/AutosaveTiming.h"
#include "windows/note/LoadNotices.h"

namespace note {

namespace {
constexpr UINT kSaveDone = WM_APP + 1;
constexpr UINT_PTR kSaveTimer = 1;
constexpr UINT_PTR kNoticeTimer = 2;
constexpr UINT_PTR kReadTimer = 3;
// How often notices that wait for the note to be on screen look again.
constexpr UINT kNoticeDelayMs = 200;
// How often a note another program held at the start is tried again.
constexpr UINT kReadAgainMs = 2000;

// A save that left the changes off the disk; not one with nothing to save.
bool Failed(const std::optional<SaveResult>& result) { return result && *result != SaveResult::Saved; }

int Ask(HWND window, const Notice& notice, UINT type) {
    return MessageBoxW(window, notice.text.c_str(), notice.caption.c_str(), type);
}

}  // namespace

std::unique_ptr<NoteKeeper> NoteKeeper::Create(HWND note, EditBox& box, std::wstring path, ProgramServices& program,
                                               FileOperations& files) {
    return std::unique_ptr<NoteKeeper>(new NoteKeeper(note, box, std::move(path), program, files));
}

// Made when first needed (the first change, a notice that waits, a note held at the start), so
// that the note's start-up makes no window but its own.
HWND NoteKeeper::Messages() {
    if (hwnd_) return hwnd_;
    if (!CreateBoundWindow(0, "", 0, 0, 0, 0, 0, HWND_MESSAGE)) program_.ReportRuntimeError("创建便签的保存窗口失败", 0);
    worker_.SetNotify(hwnd_);
    return hwnd_;
}

NoteKeeper::NoteKeeper(HWND note, EditBox& box, std::wstring path, ProgramServices& program,
                       FileOperations& files)
    : note_(note), box_(box), path_(std::move(path)), program_(program), files_(files), worker_(nullptr, kSaveDone, files),
      notices_(note) {}

NoteKeeper::~NoteKeeper() {
    worker_.Finish();
    if (hwnd_) DestroyWindow(hwnd_);
}

LRESULT NoteKeeper::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_TIMER: OnTimer(wParam); return 0;
    case kSaveDone: OnSaveDone(); return 0;
    case WM_NCDESTROY: hwnd_ = nullptr; return 0;
    default: return DefWindowProcA(hwnd_, msg, wParam, lParam);
    }
}

void NoteKeeper::OnTimer(UINT_PTR timer) {
    KillTimer(hwnd_, timer);
    switch (timer) {
    case kSaveTimer: SaveDue(); break;
    case kNoticeTimer: ArrangeNotices(); break;
    case kReadTimer: ReadAgain(); break;
    }
}

void NoteKeeper::Load() {
    RecoverMissingFile(path_, files_);  // a save cut short before a new note got its name
    // The note's own file, or the one Windows kept in VirtualStore: read and saved there.
    const NoteLocation found = FindNote(path_, VirtualStorePath(path_), files_);
    path_ = found.Path;
    if (found.InVirtualStore) {
        notices_.Show(NoticeKind::VirtualStore, VirtualStoreNotice(path_));
        ArrangeNotices();
    }
    FileContent content = ReadFileContent(path_, files_);
    seen_ = content.Seen;
    Show(content.Status, DecodeNote(content.Buffer.Data.get(), content.Buffer.Size));
}

// The text box filled with what a read found, and the note made to take typing or not.
void NoteKeeper::Show(ReadStatus status, const DecodedNote& note) {
    box_.SetContent(note.Text);
    encoding_ = note.Encoding;  // what a save turns the box's text back into
    // A text the box would change is not saved over, and says why.
    const bool unheld = status == ReadStatus::Read && note.Fit != NoteFit::Exact;
    switch (status) {
    case ReadStatus::Missing: file_ = FileState::Missing; break;
    // A read-only note is a deliberate freeze, kept without a word.
    case ReadStatus::Read:
        file_ = unheld || IsReadOnlyFile(path_, files_) ? FileState::Frozen : FileState::Writable;
        break;
    case ReadStatus::InUse: file_ = FileState::Held; break;
    default: file_ = FileState::Frozen; break;
    }
    box_.SetReadOnly(Frozen());
    if (unheld) {
        notices_.Show(NoticeKind::Unread, UnheldNotice(note.Fit, GetACP(), path_));
        ArrangeNotices();
        return;
    }
    if (status == ReadStatus::Read || status == ReadStatus::Missing) {
        notices_.Close(NoticeKind::Unread);
        return;
    }
    // What the user never saw is not replaced: nothing can be typed over it while it is unread.
    notices_.Show(NoticeKind::Unread, UnreadNotice(status, path_));
    ArrangeNotices();
    if (file_ == FileState::Held) SetTimer(Messages(), kReadTimer, kReadAgainMs, nullptr);
}

// A note another program held at the start, read once it lets go (without waiting for it here).
void NoteKeeper::ReadAgain() {
    if (file_ != FileState::Held || HeldBack()) return;
    FileContent content = ReadFileContentNow(path_, files_);
    if (content.Status == ReadStatus::InUse) {
        SetTimer(Messages(), kReadTimer, kReadAgainMs, nullptr);
        return;
    }
    seen_ = content.Seen;
    Show(content.Status, DecodeNote(content.Buffer.Data.get(), content.Buffer.Size));
}

void NoteKeeper::Focused() { ReadAgain(); }

void NoteKeeper::Moved() { notices_.Arrange(); }

void NoteKeeper::ArrangeNotices() {
    if (!notices_.Arrange()) SetTimer(Messages(), kNoticeTimer, kNoticeDelayMs, nullptr);
}

void NoteKeeper::Changed() {
    // A box nobody changed (a load) starts no wait.
    if (Frozen() || phase_ == Phase::Discarded || !box_.Modified()) return;
    progress_.Changed();
    if (phase_ != Phase::Open) return;
    const DWORD now = GetTickCount();
    if (!changeSince_) {
        changeSince_ = true;
        firstChange_ = now;
    }
    retriesLeft_ = kRetries;
    ScheduleSave(AutosaveWait(now - firstChange_));
}

void NoteKeeper::ScheduleSave(DWORD delayMs) { SetTimer(Messages(), kSaveTimer, delayMs, nullptr); }

void NoteKeeper::SaveDue() {
    // Nothing is saved once a runtime error report has begun, even while its box is up.
    if (HeldBack() || phase_ != Phase::Open) return;
    StartSave();
}

// The latest text handed to the worker; false when nothing is to be saved or a save runs (which
// then saves again once it ends).
bool NoteKeeper::StartSave() {
    if (phase_ == Phase::Discarded || Frozen()) return false;
    ULONGLONG snapshot = 0;
    if (!progress_.Begin(snapshot)) return false;
    changeSince_ = false;
    Messages();  // where the worker posts its report
    worker_.Start(SaveJob{path_, box_.Content(), encoding_, seen_, snapshot});
    return true;
}

void NoteKeeper::OnSaveDone() {
    std::optional<SaveDone> done = worker_.Finish();
    if (!done) return;  // taken in already, by a close that waited for it
    const SaveResult result = TakeIn(*done, Purpose::Typing);
    if (phase_ != Phase::Open || HeldBack()) return;
    if (result == SaveResult::Saved) return;
    if (retriesLeft_ > 0) {
        --retriesLeft_;
        ScheduleSave(kRetryDelayMs);
    }
    TellFailure(result);
}

// What a save's report means for the note: what is on disk now, what the user is told.
SaveResult NoteKeeper::TakeIn(const SaveDone& done, Purpose purpose) {
    const SaveResult result = done.report.Result;
    const bool saved = result == SaveResult::Saved;
    if (progress_.End(done.changes, saved)) ScheduleSave(0);  // fell due while it ran
    if (!saved) return result;
    seen_ = done.report.Seen;
    // Only when nothing was typed after the snapshot: what was is still to be saved.
    if (!progress_.Unsaved()) box_.SetModified(false);
    file_ = FileState::Writable;
    warned_ = false;
    retriesLeft_ = 0;
    notices_.Close(NoticeKind::TypingFailed);
    if (!done.report.SetAside.empty()) TellSetAside(done.report.SetAside, purpose);
    return result;
}

void NoteKeeper::TellFailure(SaveResult result) {
    // Told once, until a save succeeds again.
    if (warned_ || phase_ == Phase::SessionEnded) return;
    warned_ = true;
    notices_.Show(NoticeKind::TypingFailed, TypingFailedNotice(result, path_));
    ArrangeNotices();
}

void NoteKeeper::TellSetAside(const std::wstring& setAside, Purpose purpose) {
    if (purpose == Purpose::SessionEnd || phase_ == Phase::SessionEnded) return;
    // Another writer is told once a run, not at every save of two copies typing in turn; while
    // the notice is up it names the newest place.
    const bool showing = notices_.Showing(NoticeKind::SetAside);
    if (toldSetAside_ && !showing) return;
    setAside_ = setAside;
    // At a close the note is going: told in a box the user sees before it goes.
    if (purpose == Purpose::Close && !showing) return;
    toldSetAside_ = true;
    notices_.Show(NoticeKind::SetAside, SetAsideNotice(setAside, path_));
    ArrangeNotices();
}

void NoteKeeper::FinishRunning(Purpose purpose) {
    if (std::optional<SaveDone> done = worker_.Finish()) TakeIn(*done, purpose);
}

std::optional<SaveResult> NoteKeeper::SaveNow(Purpose purpose) {
    FinishRunning(purpose);
    if (phase_ == Phase::Discarded || Frozen()) return std::nullopt;
    if (!progress_.Unsaved()) {
        // Only an orderly close makes the missing note's empty file, never the end of the session.
        if (purpose == Purpose::Close && file_ == FileState::Missing) {
            CreateMissingFile(path_, files_);  // a file made meanwhile is left alone
            file_ = FileState::Writable;
        }
        return std::nullopt;
    }
    if (!StartSave()) return SaveResult::Failed;
    std::optional<SaveDone> done = worker_.Finish();
    // A worker that ended without a report has reported a runtime error, which ends the program.
    return done ? TakeIn(*done, purpose) : SaveResult::Failed;
}

bool NoteKeeper::ConfirmClose() {
    phase_ = Phase::Closing;
    // Another writer's text set aside while the note was open, or by this close's save, is told
    // in a box before the note goes, while its notice may not have been read.
    if (!notices_.Showing(NoticeKind::SetAside)) setAside_.clear();
    for (;;) {
        const std::optional<SaveResult> result = SaveNow(Purpose::Close);
        if (!Failed(result) || phase_ == Phase::SessionEnded) {
            if (!setAside_.empty() && phase_ != Phase::SessionEnded)
                Ask(note_, SetAsideNotice(setAside_, path_), MB_OK | MB_ICONWARNING);
            return true;
        }
        phase_ = Phase::Asking;
        const int answer = Ask(note_, CloseFailedNotice(*result, path_), MB_YESNOCANCEL | MB_ICONWARNING);
        if (phase_ == Phase::SessionEnded) return true;  // the end of the session saved what it could
        phase_ = Phase::Closing;
        switch (CloseChoiceFor(answer)) {
        case CloseChoice::TryAgain: continue;
        case CloseChoice::CloseWithoutChanges: phase_ = Phase::Discarded; return true;
        case CloseChoice::BackToNote: break;
        }
        // Back to the note: told already, so its saves while typing stay silent until one succeeds.
        phase_ = Phase::Open;
        warned_ = true;
        retriesLeft_ = kRetries;
        ScheduleSave(kRetryDelayMs);
        return false;
    }
}

void NoteKeeper::SaveAtDestroy() {
    if (phase_ == Phase::Open) phase_ = Phase::Closing;
    SaveNow(Purpose::Close);
}

void NoteKeeper::SaveAtSessionEnd() {
    // The user's "否" stands: nothing is written after it.
    if (phase_ == Phase::Discarded) return;
    const bool asking = phase_ == Phase::Asking;
    // From here on nothing is told: the session is going.
    phase_ = Phase::SessionEnded;
    SaveNow(Purpose::SessionEnd);
    if (!asking) return;
    // The close under way ends with the session: its box goes without an answer.
    if (HWND box = OwnedPopupOf(note_)) EndDialog(box, IDCANCEL);
}

}  // namespace note
