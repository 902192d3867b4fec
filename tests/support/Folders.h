#pragma once
// Scratch folders of the tests, and plain file access that does not go through the code under test.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace note::test {

// Deletes a folder with everything in it, read-only files included.
void RemoveTree(const std::string& dir);

// UTF-16 paths, which name a folder on every code page.
bool PutFile(const std::wstring& path, const std::string& bytes);
// Sets the last-write time of the file at `path`, to the file system's grain (FAT keeps even
// seconds), and the last-access time with it: exFAT through FUSE under Wine takes neither alone.
// False when it did not take.
bool SetWriteTime(const std::wstring& path, const FILETIME& time);
std::optional<std::string> GetFile(const std::wstring& path);  // shares everything; nothing when missing
// The rest of an open file's bytes; the handle is closed.
std::string ReadToEnd(HANDLE file);
std::vector<std::wstring> NamesIn(const std::wstring& dir);     // sorted, without . and ..

// The host's path of a Windows path (Wine's wine_get_unix_file_name); empty outside Wine.
std::string UnixPathOf(const std::wstring& path);
// Runs a command of the host's shell and waits until it has run (Wine starts host programs
// without a process handle to wait on: a marker file tells). False after the timeout or outside Wine.
bool RunHostShell(const std::string& command, unsigned timeoutMs = 10000);
// A symbolic link at `link` to `target`, made by the host (Wine 8's CreateSymbolicLinkW makes none).
bool MakeHostSymlink(const std::wstring& target, const std::wstring& link);
// What the host's readlink says of `link` (the host path it names); nothing when it is no link.
std::optional<std::string> HostLinkText(const std::wstring& link);
bool RunningUnderWine();

// A fresh folder under the temporary directory (or under NOTE_SCRATCH_ROOT when that is set, so a
// run can put every scratch folder on a file system of its choice), removed with everything in it
// (links included, by the host's rm: under Wine deleting a link deletes the file it points to).
class ScratchFolder {
public:
    explicit ScratchFolder(const std::wstring& parent = std::wstring());
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
};

}  // namespace note::test
