// Where the note is found: its own path, or the file Windows' virtualisation kept for it in
// VirtualStore (%LOCALAPPDATA%\VirtualStore\<the path without its drive>, on the system drive).
#include "storage/NoteLocation.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/Folders.h"

namespace note {
namespace {

const std::wstring kLocal = L"C:\\Users\\\u674e\\AppData\\Local";
const std::wstring kStore = kLocal + L"\\VirtualStore";

TEST(VirtualStorePath, IsThePathWithoutItsDriveUnderTheUsersVirtualStore) {
    const std::wstring longFolder = L"\\" + std::wstring(120, L'n') + L"\\" + std::wstring(120, L'o');
    const struct {
        const char* name;
        std::wstring path, localAppData, systemDrive, stored;
    } cases[] = {
        {"under Program Files", L"C:\\Program Files\\Note\u5185\u5bb9.txt", kLocal, L"C:",
         kStore + L"\\Program Files\\Note\u5185\u5bb9.txt"},
        {"under Program Files (x86), deeper", L"C:\\Program Files (x86)\\Tools\\Note\u5185\u5bb9.txt", kLocal, L"C:",
         kStore + L"\\Program Files (x86)\\Tools\\Note\u5185\u5bb9.txt"},
        {"a lower-case drive letter", L"c:\\Program Files\\Note\u5185\u5bb9.txt", kLocal, L"C:",
         kStore + L"\\Program Files\\Note\u5185\u5bb9.txt"},
        {"Windows on another drive", L"D:\\Program Files\\Note\u5185\u5bb9.txt", L"D:\\Users\\u\\AppData\\Local", L"D:",
         L"D:\\Users\\u\\AppData\\Local\\VirtualStore\\Program Files\\Note\u5185\u5bb9.txt"},
        {"the local folder named with a final backslash", L"C:\\Program Files\\N\u5185\u5bb9.txt", kLocal + L"\\",
         L"C:", kStore + L"\\Program Files\\N\u5185\u5bb9.txt"},
        {"long form", L"\\\\?\\C:\\Program Files\\Note\u5185\u5bb9.txt", kLocal, L"C:",
         kStore + L"\\Program Files\\Note\u5185\u5bb9.txt"},
        {"long form, past MAX_PATH: a plain path, lengthened by the file calls",
         L"\\\\?\\C:" + longFolder + L"\\Note\u5185\u5bb9.txt", kLocal, L"C:", kStore + longFolder + L"\\Note\u5185\u5bb9.txt"},
        {"device form", L"\\\\.\\C:\\Program Files\\Note\u5185\u5bb9.txt", kLocal, L"C:",
         kStore + L"\\Program Files\\Note\u5185\u5bb9.txt"},
        {"another drive than the system's is not virtualised", L"D:\\Program Files\\Note\u5185\u5bb9.txt", kLocal,
         L"C:", L""},
        {"a share", L"\\\\server\\share\\Note\u5185\u5bb9.txt", kLocal, L"C:", L""},
        {"a share in long form", L"\\\\?\\UNC\\server\\share\\Note\u5185\u5bb9.txt", kLocal, L"C:", L""},
        {"a program at a drive's root: a path relative to that drive", L"C:\u5185\u5bb9.txt", kLocal, L"C:", L""},
        {"a relative path", L"Note\u5185\u5bb9.txt", kLocal, L"C:", L""},
        {"no local application data folder", L"C:\\Program Files\\Note\u5185\u5bb9.txt", L"", L"C:", L""},
        {"no system drive", L"C:\\Program Files\\Note\u5185\u5bb9.txt", kLocal, L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VirtualStorePath(c.path, c.localAppData, c.systemDrive), c.stored) << c.name;
}

class FindNoteTest : public testing::Test {
protected:
    std::wstring Own() const { return dir_.Path() + L"\\Note\u5185\u5bb9.txt"; }
    std::wstring Stored() const { return dir_.Path() + L"\\VirtualStore\\Note\u5185\u5bb9.txt"; }
    void SetUp() override { ASSERT_TRUE(CreateDirectoryW((dir_.Path() + L"\\VirtualStore").c_str(), nullptr)); }
    test::ScratchFolder dir_;
};

TEST_F(FindNoteTest, TheStoredFileOnlyWhenTheOwnOneIsMissing) {
    const struct {
        const char* name;
        bool own, stored, storedIsFolder;
        bool foundStored;
    } cases[] = {
        {"both there: the own file", true, true, false, false},
        {"only the own file", true, false, false, false},
        {"only the stored file", false, true, false, true},
        {"neither: the own path, missing", false, false, false, false},
        {"a folder of the note's name in VirtualStore: the own path", false, false, true, false},
    };
    for (const auto& c : cases) {
        DeleteFileW(Own().c_str());
        DeleteFileW(Stored().c_str());
        RemoveDirectoryW(Stored().c_str());
        ASSERT_TRUE(!c.own || test::PutFile(Own(), "own"));
        ASSERT_TRUE(!c.stored || test::PutFile(Stored(), "stored"));
        ASSERT_TRUE(!c.storedIsFolder || CreateDirectoryW(Stored().c_str(), nullptr));
        const NoteLocation found = FindNote(Own(), Stored());
        EXPECT_EQ(found.Path, c.foundStored ? Stored() : Own()) << c.name;
        EXPECT_EQ(found.InVirtualStore, c.foundStored) << c.name;
        // Nothing is moved or deleted.
        EXPECT_EQ(test::GetFile(Own()), c.own ? std::optional<std::string>("own") : std::nullopt) << c.name;
        if (!c.storedIsFolder) {
            EXPECT_EQ(test::GetFile(Stored()), c.stored ? std::optional<std::string>("stored") : std::nullopt) << c.name;
        }
    }
}

TEST_F(FindNoteTest, AnOwnNoteInAFolderThatIsGoneIsMissingToo) {
    const std::wstring own = dir_.Path() + L"\\gone\\Note\u5185\u5bb9.txt";
    ASSERT_TRUE(test::PutFile(Stored(), "stored"));
    EXPECT_EQ(FindNote(own, Stored()).Path, Stored());
    EXPECT_EQ(FindNote(own, L"").Path, own) << "no VirtualStore path";
}

// This user's VirtualStore: the folder %LOCALAPPDATA% names, on the drive Windows is on (the
// scratch folder is in the temporary folder, on Wine's C: as the Windows folder is).
TEST_F(FindNoteTest, ThisUsersVirtualStoreIsUnderLocalAppData) {
    const std::wstring own = Own();
    ASSERT_EQ(own.compare(1, 2, L":\\"), 0);
    wchar_t windows[MAX_PATH];
    ASSERT_GT(GetSystemWindowsDirectoryW(windows, MAX_PATH), 2u);
    ASSERT_EQ(towupper(own[0]), towupper(windows[0]));
    const std::wstring local = dir_.Path() + L"\\Local";
    const std::wstring stored = local + L"\\VirtualStore" + own.substr(2);
    // Its folders one by one, as Windows made them for the redirected program.
    for (size_t at = dir_.Path().size(); (at = stored.find(L'\\', at + 1)) != std::wstring::npos;)
        CreateDirectoryW(stored.substr(0, at).c_str(), nullptr);
    ASSERT_TRUE(test::PutFile(stored, "stored"));
    wchar_t saved[MAX_PATH] = L"";
    const bool had = GetEnvironmentVariableW(L"LOCALAPPDATA", saved, MAX_PATH) > 0;
    ASSERT_TRUE(SetEnvironmentVariableW(L"LOCALAPPDATA", local.c_str()));
    const NoteLocation found = FindNote(own);
    SetEnvironmentVariableW(L"LOCALAPPDATA", had ? saved : nullptr);
    EXPECT_EQ(found.Path, stored);
    EXPECT_TRUE(found.InVirtualStore);
}

}  // namespace
}  // namespace note
