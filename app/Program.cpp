#include "app/Program.h"

#include <memory>

#include "app/BringForward.h"
#include "app/storage/InstanceKey.h"
#include "app/storage/NotePath.h"
#include "windows/Window.h"
#include "windows/color/ColorWindow.h"
#include "windows/note/NoteHandlers.h"
#include "windows/note/NoteWindow.h"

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

std::vector<WindowDescription> ProgramDescriptions(ProgramServices& program) {
    // The colour window writes on the note through the note's ink, and "颜" opens it by name.
    auto note = std::make_shared<NoteHandlers>(program, kColorWindow);
    auto color = std::make_shared<ColorHandlers>(program, note);
    return {NoteWindowDescription(note), ColorWindowDescription(color)};
}

bool ClaimNote(SingleInstance& instance, const ProgramServices& program) {
    const std::string windowClass = Window::kClassName;
    const std::wstring key =
        InstanceKey(CanonicalPath(NoteFilePathIn(program.ProgramDirectoryW())), Widened(windowClass));
    return instance.Claim(key, [&program] { return BringForward(program.WindowHandle(kNoteWindow)); });
}

}  // namespace note
