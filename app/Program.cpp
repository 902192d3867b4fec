#include "app/Program.h"

#include <memory>

#include "app/BringForward.h"
#include "storage/InstanceKey.h"
#include "storage/NotePath.h"
#include "win/Digits.h"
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

Notice UnansweredNotice(const std::wstring& notePath, DWORD waitedMs) {
    return {L"便签没有打开",
            L"便签已经在另一个 note.exe 中打开，但它等了 " + Digits((waitedMs + 500) / 1000) +
                L" 秒仍没有回应，这次没有打开便签。\n\n文件：" + notePath +
                L"\n\n它恢复回应后会把便签带到最前面。如果便签一直没有出现，请结束那个没有回应的 note.exe，再打开便签。"};
}

bool ClaimNote(SingleInstance& instance, const ProgramServices& program) {
    const std::string windowClass = Window::kClassName;
    const std::wstring path = NoteFilePathIn(program.ProgramDirectoryW());
    const std::wstring key = InstanceKey(CanonicalPath(path), Widened(windowClass));
    const SingleInstance::Outcome outcome =
        instance.Claim(key, [&program] { return BringForward(program.WindowHandle(kNoteWindow)); });
    if (outcome == SingleInstance::Outcome::Unanswered) {
        const Notice notice = UnansweredNotice(path, SingleInstance::kLetGoWaitMs);
        MessageBoxW(nullptr, notice.text.c_str(), notice.caption.c_str(), MB_OK | MB_ICONWARNING);
    }
    return outcome == SingleInstance::Outcome::Taken;
}

}  // namespace note
