#include "tests/support/Folders.h"

#include <windows.h>

#include <algorithm>

namespace note::test {

void RemoveTree(const std::string& dir) {
    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = fd.cFileName;
            if (name == "." || name == "..") continue;
            std::string full = dir + "\\" + name;
            SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(full);
            else DeleteFileA(full.c_str());
        } while (FindNextFileA(find, &fd));
        FindClose(find);
    }
    RemoveDirectoryA(dir.c_str());
}

bool PutFile(const std::wstring& path, const std::string& bytes) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = bytes.empty() || (WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                                written == bytes.size());
    return CloseHandle(f) && ok;
}

std::string ReadToEnd(HANDLE file) {
    std::string bytes;
    char chunk[65536];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
    CloseHandle(file);
    return bytes;
}

std::optional<std::string> GetFile(const std::wstring& path) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return std::nullopt;
    return ReadToEnd(f);
}

std::vector<std::wstring> NamesIn(const std::wstring& dir) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW fd;
    HANDLE find = FindFirstFileW((dir + L"\\*").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        std::wstring name = fd.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(find, &fd));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}

bool RunningUnderWine() { return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr; }

std::string UnixPathOf(const std::wstring& path) {
    using Convert = char*(CDECL*)(LPCWSTR);
    auto convert = reinterpret_cast<Convert>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name"));
    if (!convert) return std::string();
    char* unixPath = convert(path.c_str());
    if (!unixPath) return std::string();
    std::string result = unixPath;
    HeapFree(GetProcessHeap(), 0, unixPath);
    return result;
}

namespace {
// Single quotes for the host's shell.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// One argument of a Windows command line, as Wine splits it into the host program's arguments.
std::string WindowsQuoted(const std::string& text) {
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : text) {
        if (c == '\\') {
            ++backslashes;
        } else {
            if (c == '"') quoted.append(backslashes + 1, '\\');
            backslashes = 0;
        }
        quoted += c;
    }
    quoted.append(backslashes, '\\');
    return quoted + "\"";
}

std::wstring FromUtf8(const std::string& text) {
    int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    return wide;
}

ULONGLONG Ticks(const FILETIME& time) { return (ULONGLONG(time.dwHighDateTime) << 32) | time.dwLowDateTime; }

// Whether the file's last-write time is `time`, give or take the two seconds FAT's grain may cost.
bool WrittenAt(const std::wstring& path, const FILETIME& time) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
    const ULONGLONG now = Ticks(data.ftLastWriteTime), wanted = Ticks(time);
    return (now > wanted ? now - wanted : wanted - now) < 2 * 10000000ull;
}
}  // namespace

bool RunHostShell(const std::string& command, unsigned timeoutMs) {
    if (!RunningUnderWine()) return false;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    static int counter = 0;
    const std::wstring marker = std::wstring(temp) + L"note-host-done-" + std::to_wstring(GetCurrentProcessId()) +
                                L"-" + std::to_wstring(++counter);
    DeleteFileW(marker.c_str());
    const std::string hostMarker = UnixPathOf(marker);
    // The command line goes to the host in UTF-8, whatever the ANSI code page.
    std::wstring line = L"/bin/sh -c " + FromUtf8(WindowsQuoted(command + "; touch " + Quoted(hostMarker)));
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    // No handles to close: Wine hands back none that are valid for a host program.
    DWORD start = GetTickCount();
    while (GetFileAttributesW(marker.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(10);
    }
    DeleteFileW(marker.c_str());
    return true;
}

bool SetWriteTime(const std::wstring& path, const FILETIME& time) {
    HANDLE f = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    const bool set = SetFileTime(f, nullptr, &time, &time);
    CloseHandle(f);
    return set && WrittenAt(path, time);
}

bool MakeHostSymlink(const std::wstring& target, const std::wstring& link) {
    std::string from = UnixPathOf(target), to = UnixPathOf(link);
    return !from.empty() && !to.empty() && RunHostShell("ln -s " + Quoted(from) + " " + Quoted(to));
}

std::optional<std::string> HostLinkText(const std::wstring& link) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring answer = std::wstring(temp) + L"note-readlink-" + std::to_wstring(GetCurrentProcessId());
    DeleteFileW(answer.c_str());
    const std::string host = UnixPathOf(link), hostAnswer = UnixPathOf(answer);
    if (host.empty() || hostAnswer.empty()) return std::nullopt;
    if (!RunHostShell("readlink " + Quoted(host) + " > " + Quoted(hostAnswer) + " || rm -f " + Quoted(hostAnswer)))
        return std::nullopt;
    std::optional<std::string> text = GetFile(answer);
    DeleteFileW(answer.c_str());
    if (text && !text->empty() && text->back() == '\n') text->pop_back();
    return text;
}

ScratchFolder::ScratchFolder(const std::wstring& parent) {
    static int counter = 0;
    std::wstring base = parent;
    if (base.empty()) {
        wchar_t root[MAX_PATH];
        DWORD length = GetEnvironmentVariableW(L"NOTE_SCRATCH_ROOT", root, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) length = GetTempPathW(MAX_PATH, root);
        base.assign(root, length);
        if (!base.empty() && base.back() == L'\\') base.pop_back();
    }
    // Process ids come round again under Wine: a folder left by an earlier run is never reused.
    do {
        path_ = base + L"\\note-scratch-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
    } while (!CreateDirectoryW(path_.c_str(), nullptr) && GetLastError() == ERROR_ALREADY_EXISTS);
}

ScratchFolder::~ScratchFolder() {
    std::string host = UnixPathOf(path_);
    if (!host.empty()) {
        RunHostShell("chmod -R u+w " + Quoted(host) + "; rm -rf " + Quoted(host));
        return;
    }
    // Windows: deleting a link deletes the link, so the plain removal is safe there.
    int length = WideCharToMultiByte(CP_ACP, 0, path_.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, path_.c_str(), -1, &ansi[0], length, nullptr, nullptr);
    ansi.resize(ansi.empty() ? 0 : ansi.size() - 1);
    RemoveTree(ansi);
}

}  // namespace note::test
