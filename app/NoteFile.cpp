#include "app/NoteFile.h"

#include "app/Application.h"
#include "app/ProgramPath.h"
#include "windows/NoteWindow.h"
#include "windows/Window.h"

// Running out of memory for the texts and buffers of this file is fatal: the allocation itself
// goes to the runtime error report. Only the file buffer of a read may fail without harm.
namespace note {

namespace {
// Whether the note file was missing when the note was loaded. An untouched note is then written
// once, as an empty file, so a first run closed at once still leaves its note file.
bool g_missingAtLoad = false;

constexpr UINT_PTR kAutosaveTimer = 1;
// The pause after the last change before the note is saved: a kill, a crash or a power cut loses
// at most this much typing.
constexpr UINT kAutosaveDelayMs = 2000;

enum class Outcome { NothingToSave, Saved, ReadOnly, Failed };
struct SaveAttempt {
    Outcome result = Outcome::NothingToSave;
    SaveFailure failure = SaveFailure::Other;
};

HWND NoteWindowHandle() { return Application::Current().WindowHandle(kNoteWindow); }

std::wstring Widened(const std::string& text) {
    if (text.empty()) return std::wstring();
    int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    return wide;
}

// Creates the note file empty if it is still missing; a file made meanwhile is left alone.
void CreateMissingNote() {
    HANDLE file = CreateFileW(LongPathForm(NoteFilePathW()).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

// What stopped a save, as the user is told it.
SaveFailure FailureOf(SaveResult result) {
    switch (result) {
    case SaveResult::DiskFull: return SaveFailure::DiskFull;
    case SaveResult::NoAccess: return SaveFailure::NoAccess;
    case SaveResult::InUse: return SaveFailure::InUse;
    default: return SaveFailure::Other;
    }
}

// Saves the text box when the user changed it since it was loaded or last saved; it then counts
// as unchanged until the next change.
SaveAttempt SaveIfChanged() {
    EditBox& box = NoteText();
    if (!box.Modified()) {
        if (g_missingAtLoad) CreateMissingNote();
        g_missingAtLoad = false;
        return {};
    }
    const Bytes bytes = TextToBytes(box.Content());
    const SaveResult result = SaveWholeFile(NoteFilePathW(), {bytes});
    if (result == SaveResult::Saved) {
        box.SetModified(false);
        g_missingAtLoad = false;
        return {Outcome::Saved};
    }
    // A read-only note is a deliberate freeze: its save fails without a word.
    if (result == SaveResult::ReadOnly) return {Outcome::ReadOnly};
    return {Outcome::Failed, FailureOf(result)};
}

void CALLBACK AutosaveDue(HWND window, UINT, UINT_PTR timer, DWORD) {
    KillTimer(window, timer);
    // Nothing is saved once a runtime error report has begun, even while its box is up.
    if (Application::Current().HandlersSuppressed()) return;
    // Silent: a failed autosave tries again after the next change.
    SaveIfChanged();
}
}  // namespace

std::string ProgramDirectory() { return Application::Current().ProgramDirectory(); }

std::wstring NoteFilePathW() { return Application::Current().ProgramDirectoryW() + kNoteFileNameW; }

bool ClaimNote(SingleInstance& instance) {
    const std::string windowClass = Window::kClassName;
    const std::wstring key = InstanceKey(CanonicalPath(NoteFilePathW()), Widened(windowClass));
    return instance.Claim(key, [] { return BringForward(NoteWindowHandle()); });
}

void LoadNote() {
    std::string text;
    ReadStatus status;
    {
        const std::wstring path = NoteFilePathW();
        RecoverMissingFile(path);  // a save cut short before a new note got its name
        FileContent content = ReadFileContent(path);
        status = content.Status;
        text = BytesToText(content.Buffer.Data.get(), content.Buffer.Size);
    }
    NoteText().SetContent(text);
    g_missingAtLoad = status == ReadStatus::Missing;
}

void NoteChanged() {
    // Each change starts the wait again; a box nobody changed (a load) starts none.
    if (NoteText().Modified()) SetTimer(NoteWindowHandle(), kAutosaveTimer, kAutosaveDelayMs, AutosaveDue);
}

void SaveNote() { SaveIfChanged(); }

void SaveNoteAtClose() {
    HWND window = NoteWindowHandle();
    KillTimer(window, kAutosaveTimer);
    for (;;) {
        SaveAttempt attempt = SaveIfChanged();
        if (attempt.result != Outcome::Failed) return;
        const std::wstring text = L"便签未能保存。\n\n原因：" + SaveFailureReason(attempt.failure) + L"\n\n文件：" +
                                  NoteFilePathW() +
                                  L"\n\n“重试”再保存一次；“取消”关闭便签，这次的修改不会保存。";
        if (MessageBoxW(window, text.c_str(), L"便签未能保存", MB_RETRYCANCEL | MB_ICONWARNING) != IDRETRY) return;
    }
}

std::wstring SaveFailureReason(SaveFailure failure) {
    switch (failure) {
    case SaveFailure::DiskFull: return L"磁盘已满。";
    case SaveFailure::NoAccess: return L"没有在这个位置写入的权限。";
    case SaveFailure::InUse: return L"便签文件正被另一个程序使用。";
    case SaveFailure::Other: break;
    }
    return L"便签文件或它所在的文件夹无法写入。";
}

}  // namespace note
