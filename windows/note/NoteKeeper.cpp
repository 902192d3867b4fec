#include "windows/note/NoteKeeper.h"

#include "app/Application.h"
#include "app/storage/WholeFile.h"
#include "windows/Window.h"
#include "windows/note/AutosaveTiming.h"
#include "windows/note/NoteHandlers.h"
#include "windows/note/NoteWindow.h"

namespace note {

namespace {
constexpr UINT_PTR kSaveTimer = 1;
constexpr UINT_PTR kNoticeTimer = 2;
// How often a notice that had to wait looks again whether the note is free to show it.
constexpr UINT kNoticeDelayMs = 200;

NoteKeeper g_keeper;

HWND NoteWindowHandle() { return Application::Current().WindowHandle(kNoteWindow); }

// A save that left the changes off the disk: not one with nothing to save, and not a read-only
// note's, which is a deliberate freeze and fails without a word.
bool Failed(const std::optional<SaveResult>& result) {
    return result && *result != SaveResult::Saved && *result != SaveResult::ReadOnly;
}

int Ask(HWND window, const Notice& notice, UINT type) {
    return MessageBoxW(window, notice.text.c_str(), notice.caption.c_str(), type);
}
}  // namespace

NoteKeeper& TheNoteKeeper() { return g_keeper; }

void NoteKeeper::Load() {
    std::string text;
    ReadStatus status;
    const std::wstring path = NoteFilePathW();
    {
        RecoverMissingFile(path);  // a save cut short before a new note got its name
        FileContent content = ReadFileContent(path);
        status = content.Status;
        seen_ = content.Seen;
        text = BytesToText(content.Buffer.Data.get(), content.Buffer.Size);
    }
    EditBox& box = NoteText();
    box.SetContent(text);
    missingAtLoad_ = status == ReadStatus::Missing;
    frozen_ = status != ReadStatus::Read && status != ReadStatus::Missing;
    if (!frozen_) return;
    // What the user never saw is not replaced: nothing can be typed over it this run.
    box.SetReadOnly(true);
    Tell(UnreadNotice(status, path));
}

void NoteKeeper::Changed() {
    // A box nobody changed (a load) starts no wait.
    if (closing_ || !NoteText().Modified()) return;
    const DWORD now = GetTickCount();
    if (!changeSince_) {
        changeSince_ = true;
        firstChange_ = now;
    }
    retriesLeft_ = kRetries;
    ScheduleSave(AutosaveWait(now - firstChange_));
}

void NoteKeeper::ScheduleSave(DWORD delayMs) { SetTimer(NoteWindowHandle(), kSaveTimer, delayMs, OnSaveTimer); }

void CALLBACK NoteKeeper::OnSaveTimer(HWND window, UINT, UINT_PTR timer, DWORD) {
    KillTimer(window, timer);
    g_keeper.SaveDue();
}

void NoteKeeper::SaveDue() {
    // Nothing is saved once a runtime error report has begun, even while its box is up.
    if (Application::Current().HandlersSuppressed() || closing_) return;
    const std::optional<SaveResult> result = Save(Purpose::Typing);
    if (!Failed(result)) return;
    if (retriesLeft_ > 0) {
        --retriesLeft_;
        ScheduleSave(kRetryDelayMs);
    }
    // Told once; not over a window or box of the note (it is disabled then): at the next failure.
    HWND window = NoteWindowHandle();
    if (warned_ || !IsWindowEnabled(window)) return;
    warned_ = true;
    Ask(window, TypingFailedNotice(*result, NoteFilePathW()), MB_OK | MB_ICONWARNING);
}

std::optional<SaveResult> NoteKeeper::Save(Purpose purpose) {
    if (discarded_ || frozen_) return std::nullopt;
    EditBox& box = NoteText();
    if (!box.Modified()) {
        // Only an orderly close makes the missing note's empty file, never the end of the session.
        if (purpose == Purpose::Close && missingAtLoad_) {
            CreateMissingFile(NoteFilePathW());  // a file made meanwhile is left alone
            missingAtLoad_ = false;
        }
        return std::nullopt;
    }
    changeSince_ = false;
    // The box's one copy of its text, written as it is.
    const std::string text = box.Content();
    const std::wstring path = NoteFilePathW();
    // Never over text this copy has not seen: another writer's is moved aside first.
    const SaveReport report = SaveOverSeen(path, {TextBytes(text)}, seen_);
    const SaveResult result = report.Result;
    if (result == SaveResult::Saved) {
        seen_ = report.Seen;
        box.SetModified(false);
        missingAtLoad_ = false;
        warned_ = false;
        retriesLeft_ = 0;
        if (!report.SetAside.empty() && purpose != Purpose::SessionEnd) Tell(SetAsideNotice(report.SetAside, path));
    }
    return result;
}

bool NoteKeeper::ConfirmClose() {
    HWND window = NoteWindowHandle();
    closing_ = true;
    for (;;) {
        const std::optional<SaveResult> result = Save(Purpose::Close);
        if (!Failed(result) || sessionEnded_) {
            ShowPending(true);
            return true;
        }
        closeBoxUp_ = true;
        const int answer =
            Ask(window, CloseFailedNotice(*result, NoteFilePathW()), MB_YESNOCANCEL | MB_ICONWARNING);
        closeBoxUp_ = false;
        if (sessionEnded_) return true;  // the end of the session saved what it could
        switch (CloseChoiceFor(answer)) {
        case CloseChoice::TryAgain: continue;
        case CloseChoice::CloseWithoutChanges: discarded_ = true; return true;
        case CloseChoice::BackToNote: break;
        }
        // Back to the note: told already, so its saves while typing stay silent until one succeeds.
        closing_ = false;
        warned_ = true;
        retriesLeft_ = kRetries;
        ScheduleSave(kRetryDelayMs);
        return false;
    }
}

void NoteKeeper::SaveAtDestroy() { Save(Purpose::Close); }

void NoteKeeper::SaveAtSessionEnd() {
    Save(Purpose::SessionEnd);
    if (!closeBoxUp_) return;
    // The close under way ends with the session: its box goes without an answer.
    sessionEnded_ = true;
    if (HWND box = OwnedPopupOf(NoteWindowHandle())) EndDialog(box, IDCANCEL);
}

void NoteKeeper::Tell(Notice notice) {
    pending_.push_back(std::move(notice));
    ShowPending(false);
}

void CALLBACK NoteKeeper::OnNoticeTimer(HWND window, UINT, UINT_PTR timer, DWORD) {
    KillTimer(window, timer);
    g_keeper.ShowPending(false);
}

// Each notice once, in order, owned by the note, when the note is on screen with nothing over it.
void NoteKeeper::ShowPending(bool evenWhileClosing) {
    HWND window = NoteWindowHandle();
    while (window && !pending_.empty()) {
        if (Application::Current().HandlersSuppressed()) return;
        if ((closing_ && !evenWhileClosing) || !IsWindowVisible(window) || !IsWindowEnabled(window)) {
            SetTimer(window, kNoticeTimer, kNoticeDelayMs, OnNoticeTimer);
            return;
        }
        const Notice notice = pending_.front();
        pending_.erase(pending_.begin());
        Ask(window, notice, MB_OK | MB_ICONWARNING);
    }
}

}  // namespace note
