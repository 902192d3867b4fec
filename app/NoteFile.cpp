#include "app/NoteFile.h"

#include "app/Application.h"
#include "app/NoteKeeper.h"
#include "app/storage/InstanceKey.h"
#include "windows/NoteWindow.h"
#include "windows/Window.h"

namespace note {

namespace {
std::wstring Widened(const std::string& text) {
    if (text.empty()) return std::wstring();
    int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    return wide;
}
}  // namespace

std::string ProgramDirectory() { return Application::Current().ProgramDirectory(); }

std::wstring NoteFilePathW() { return NoteFilePathIn(Application::Current().ProgramDirectoryW()); }

bool ClaimNote(SingleInstance& instance) {
    const std::string windowClass = Window::kClassName;
    const std::wstring key = InstanceKey(CanonicalPath(NoteFilePathW()), Widened(windowClass));
    return instance.Claim(key, [] { return BringForward(Application::Current().WindowHandle(kNoteWindow)); });
}

void LoadNote() { TheNoteKeeper().Load(); }
bool SaveNoteAtClose() { return TheNoteKeeper().ConfirmClose(); }
void SaveNote() { TheNoteKeeper().SaveAtDestroy(); }
void SaveNoteAtSessionEnd() { TheNoteKeeper().SaveAtSessionEnd(); }
void NoteChanged() { TheNoteKeeper().Changed(); }

}  // namespace note
