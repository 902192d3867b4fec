#include "app/NoteFile.h"

#include "app/Application.h"
#include "windows/NoteWindow.h"
#include "windows/Window.h"

namespace note {

namespace {
// Whether the note file was missing when the note was loaded. An untouched note is then written
// once, as an empty file, so a first run closed at once still leaves its note file.
bool g_missingAtLoad = false;

constexpr UINT_PTR kAutosaveTimer = 1;
// The pause after the last change before the note is saved: a kill, a crash or a power cut loses
// at most this much typing.
constexpr UINT kAutosaveDelayMs = 2000;

enum class SaveResult { NothingToSave, Saved, ReadOnly, Failed };
struct SaveAttempt {
    SaveResult result = SaveResult::NothingToSave;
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
    HANDLE file = CreateFileW(NoteFilePathW().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

bool IsReadOnlyFile(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
           !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// What stopped a save, from the last error and, for a write cut short (which sets none), the room
// left beside the note.
SaveFailure FailureOf(DWORD error, size_t bytes) {
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return SaveFailure::DiskFull;
    case ERROR_ACCESS_DENIED:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return SaveFailure::NoAccess;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE: return SaveFailure::InUse;
    default: break;
    }
    std::wstring folder = NoteFilePathW();
    folder.erase(folder.find_last_of(L'\\') + 1);
    ULARGE_INTEGER available{};
    if (!folder.empty() && GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr) &&
        available.QuadPart <= bytes)
        return SaveFailure::DiskFull;
    return SaveFailure::Other;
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
    const std::string path = NoteFilePath();
    const Bytes bytes = TextToBytes(box.Content());
    SetLastError(ERROR_SUCCESS);
    if (WriteWholeFile(path, {bytes})) {
        box.SetModified(false);
        g_missingAtLoad = false;
        return {SaveResult::Saved};
    }
    DWORD error = GetLastError();
    // A read-only note is a deliberate freeze: its save fails without a word.
    if (IsReadOnlyFile(path)) return {SaveResult::ReadOnly};
    return {SaveResult::Failed, FailureOf(error, bytes.size())};
}

void CALLBACK AutosaveDue(HWND window, UINT, UINT_PTR timer, DWORD) {
    KillTimer(window, timer);
    // Nothing is saved once a runtime error report has begun, even while its box is up.
    if (Application::Current().HandlersSuppressed()) return;
    // Silent: a failed autosave tries again after the next change.
    SaveIfChanged();
}
}  // namespace

// Running out of memory for the texts and buffers below is fatal: the allocation itself goes
// to the runtime error report. Only the file buffer of a read may fail without harm.
std::string ProgramDirectory() { return Application::Current().ProgramDirectory(); }

std::string NoteFilePath() { return ProgramDirectory() + kNoteFileName; }

std::wstring NoteFilePathW() { return Widened(ProgramDirectory()) + L"\u5185\u5bb9.txt"; }

bool ClaimNote(SingleInstance& instance) {
    const std::string windowClass = Window::kClassName;
    const std::wstring key = InstanceKey(CanonicalPath(NoteFilePathW()), Widened(windowClass));
    return instance.Claim(key, [] { BringForward(NoteWindowHandle()); });
}

void LoadNote() {
    std::string text;
    ReadStatus status;
    {
        FileContent content = ReadFileContent(NoteFilePath());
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
        if (attempt.result != SaveResult::Failed) return;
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
