// Where the time of a save goes, step by step, in one process: the note's text box content read
// (GetWindowTextLengthA, GetWindowTextA), its bytes to save (a view of the content, no copy), the
// whole-file write the note uses (and the same with the check that the file is still the one last
// seen), the whole save as the note makes it from the box to the disk (the median of five), then
// the parts of such a write done by hand (write, flush, rename over the file), and the text box's
// destruction.
//   save_steps.exe [MB ...]   (default 1 10)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "storage/WholeFile.h"
#include "bench/driver/BigNote.h"
#include "bench/driver/Clock.h"
#include "win/WindowCalls.h"

namespace {

using note::bench::Stopwatch;

std::wstring Widened(const std::string& text) {
    int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length > 0 ? length : 1), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], length);
    wide.resize(wide.size() - 1);
    return wide;
}

HWND MakeTextBox(HWND parent) {
    HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
                                8, 24, 209, 167, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    LOGFONTA lf{};
    lf.lfHeight = -14;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = PROOF_QUALITY;
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(CreateFontIndirectA(&lf)), FALSE);
    SendMessageA(edit, EM_LIMITTEXT, 0, 0);
    return edit;
}

// Times the note's whole save is made in a row, for its median.
constexpr int kSaves = 5;

void Row(const char* step, double ms, double mb) { std::printf("  %-40s %9.1f ms  %7.2f ms/MB\n", step, ms, ms / mb); }

void Measure(int megabytes, const std::string& folder) {
    std::string text = note::bench::MakeBigNote(static_cast<size_t>(megabytes) * note::bench::kMegabyte);
    double mb = static_cast<double>(text.size()) / note::bench::kMegabyte;
    std::printf("%d MB note (%zu bytes)\n", megabytes, text.size());
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 217, 192, nullptr, nullptr, nullptr, nullptr);
    HWND edit = MakeTextBox(window);
    Stopwatch clock;
    SetWindowTextA(edit, text.c_str());
    Row("SetWindowTextA (the load)", clock.ElapsedMs(), mb);
    SendMessageA(edit, EM_SETSEL, 0, 0);
    SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("x"));
    std::string path = folder + "\\note-" + std::to_string(megabytes) + ".txt";
    const std::wstring widePath = Widened(path);
    note::Bytes old(text.begin(), text.end());
    note::WriteWholeFile(widePath, {old});  // the file exists before the save, as the note's does

    clock.Restart();
    int length = GetWindowTextLengthA(edit);
    Row("GetWindowTextLengthA", clock.ElapsedMs(), mb);
    clock.Restart();
    std::string content(static_cast<size_t>(length) + 1, '\0');
    Row("buffer for the content", clock.ElapsedMs(), mb);
    clock.Restart();
    int got = GetWindowTextA(edit, &content[0], length + 1);
    content.resize(static_cast<size_t>(got));
    Row("GetWindowTextA", clock.ElapsedMs(), mb);
    clock.Restart();
    const note::ByteView bytes = note::TextBytes(content);
    Row("TextBytes", clock.ElapsedMs(), mb);
    clock.Restart();
    bool written = note::WriteWholeFile(widePath, {bytes});
    Row(written ? "WriteWholeFile" : "WriteWholeFile (FAILED)", clock.ElapsedMs(), mb);
    const note::LastSeen seen = note::ReadFileContent(widePath).Seen;
    clock.Restart();
    const note::SaveReport first = note::SaveOverSeen(widePath, {bytes}, seen);
    const bool over = first.Result == note::SaveResult::Saved;
    note::LastSeen last = first.Seen;
    Row(over ? "SaveOverSeen, unchanged since seen" : "SaveOverSeen (FAILED)", clock.ElapsedMs(), mb);
    // The whole save as the note's keeper makes it, from the text box's content to the file.
    std::vector<double> saves;
    bool allSaved = true;
    for (int i = 0; i < kSaves; ++i) {
        clock.Restart();
        const std::string boxText = note::WindowText(edit);
        const note::SaveReport report = note::SaveOverSeen(widePath, {note::TextBytes(boxText)}, last);
        allSaved = report.Result == note::SaveResult::Saved && allSaved;
        last = report.Seen;
        saves.push_back(clock.ElapsedMs());
    }
    std::sort(saves.begin(), saves.end());
    Row(allSaved ? "the note's save, box to disk (median)" : "the note's save (FAILED)", saves[kSaves / 2], mb);

    std::string temp = path + ".mine";
    clock.Restart();
    HANDLE file = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD done = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
    Row("  by hand: CreateFileA + WriteFile", clock.ElapsedMs(), mb);
    clock.Restart();
    FlushFileBuffers(file);
    Row("  by hand: FlushFileBuffers", clock.ElapsedMs(), mb);
    clock.Restart();
    CloseHandle(file);
    Row("  by hand: CloseHandle", clock.ElapsedMs(), mb);
    clock.Restart();
    MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    Row("  by hand: MoveFileExA over the file", clock.ElapsedMs(), mb);

    clock.Restart();
    DestroyWindow(window);
    Row("DestroyWindow of the text box's window", clock.ElapsedMs(), mb);
    DeleteFileA(path.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    std::string dir(folder);
    if (!dir.empty() && dir.back() == '\\') dir.pop_back();
    if (argc < 2) {
        Measure(1, dir);
        Measure(10, dir);
    }
    for (int i = 1; i < argc; ++i) Measure(std::atoi(argv[i]), dir);
    return 0;
}
