// A save's temporary file held by a writer in a Wine prefix of its own, run by a test: made beside
// the note, marked as the storage marks a live save's files, and held until the test says so. A
// sweep in the test's prefix cannot see this writer's sharing modes, only its mark.
// Usage: live_writer.exe <temporary file> <handshake folder>
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "storage/WriterMark.h"

namespace {

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void Report(const std::wstring& folder, const wchar_t* name) {
    HANDLE f = CreateFileW((folder + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count != 3) return 2;
    const std::wstring path = arguments[1], folder = arguments[2];
    // As a save makes its temporary file: new, shared for nothing but its renames, then marked.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW, 0, nullptr);
    DWORD written = 0;
    if (file == INVALID_HANDLE_VALUE || !WriteFile(file, "being saved", 11, &written, nullptr) ||
        !note::MarkLive(note::SystemFileOperations(), file)) {
        Report(folder, L"failed");
        return 1;
    }
    Report(folder, L"marked");
    for (DWORD waited = 0; !Exists(folder + L"\\end") && waited < 120000; waited += 20) Sleep(20);
    CloseHandle(file);
    Report(folder, L"done");
    return 0;
}
