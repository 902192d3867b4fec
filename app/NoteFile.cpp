#include "app/NoteFile.h"

#include <optional>

#include "app/Application.h"
#include "windows/NoteWindow.h"

namespace note {

namespace {
// What LoadNote found, kept for SaveNote while the user has not changed the text box: the note
// as loaded (the edit control does not hand every byte sequence back unchanged, e.g. a lone lead
// byte, so these bytes are what an untouched note writes), or nothing when the note file existed
// but could not be read (an untouched box then leaves that file alone). Nothing also before any
// load, so a save without a load never empties a note.
std::optional<std::string> g_loadedNote;
}  // namespace

// Running out of memory for the texts and buffers below is fatal: the allocation itself goes
// to the runtime error report. Only the file buffer of a read may fail without harm.
std::string ProgramDirectory() { return Application::Current().ProgramDirectory(); }

std::string NoteFilePath() { return ProgramDirectory() + kNoteFileName; }

std::wstring NoteFilePathW() { return Application::Current().ProgramDirectoryW() + kNoteFileNameW; }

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
    if (status == ReadStatus::Unreadable) g_loadedNote.reset();
    else g_loadedNote = std::move(text);
}

void SaveNote() {
    const std::wstring path = NoteFilePathW();
    EditBox& box = NoteText();
    Bytes bytes;
    if (!box.Modified()) {
        if (!g_loadedNote) return;
        bytes = TextToBytes(*g_loadedNote);
    } else {
        bytes = TextToBytes(box.Content());
    }
    // Failure is silent: the note on disk stays as it was.
    WriteWholeFile(path, {bytes});
}

}  // namespace note
