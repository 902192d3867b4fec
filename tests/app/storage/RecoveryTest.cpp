// Recovery of a save cut short when several whole files carry the same last-write time, as on
// file systems that keep it to a second or two: the newest is still the one taken, told by the
// time its save began, which leads its name; a part file is never taken, however new.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/storage/SafeSave.h"
#include "tests/support/Folders.h"

namespace note {
namespace {

// The folder's names in the reverse of the order the system lists them: a choice among equals
// must not be whichever came first or last.
class ListedBackwards : public FileOperations {
public:
    std::vector<Found> Find(const std::wstring& pattern) override {
        std::vector<Found> found = FileOperations::Find(pattern);
        std::reverse(found.begin(), found.end());
        return found;
    }
};

void SetWritten(const std::wstring& path, const FILETIME& time) {
    HANDLE f = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 7, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    const bool set = SetFileTime(f, nullptr, nullptr, &time);
    CloseHandle(f);
    ASSERT_TRUE(set);
}

TEST(Recovery, AmongWholeFilesOfOneWriteTimeTheOneWhoseSaveBeganLastIsTaken) {
    // Temporary names as saves one after another make them.
    std::vector<std::wstring> ids;
    while (ids.size() < 4) {
        const std::wstring id = SystemFileOperations().UniqueId(0);
        if (ids.empty() || id != ids.back()) ids.push_back(id);
    }
    // An even second, which FAT's two-second steps keep as it is.
    SYSTEMTIME at{};
    at.wYear = 2026, at.wMonth = 12, at.wDay = 18, at.wHour = 12;
    FILETIME written;
    ASSERT_TRUE(SystemTimeToFileTime(&at, &written));

    FileOperations forwards;
    ListedBackwards backwards;
    const std::pair<const char*, FileOperations*> listings[] = {{"as the system lists them", &forwards},
                                                                {"listed the other way round", &backwards}};
    for (const auto& [name, files] : listings) {
        SCOPED_TRACE(name);
        test::ScratchFolder dir;
        const std::wstring note = dir.Path() + L"\\Note\u5185\u5bb9.txt";
        // Made in neither the order of their saves nor its reverse.
        const std::pair<std::wstring, const char*> leftovers[] = {
            {note + L"." + ids[1] + L".whole", "begun second"},
            {note + L"." + ids[3] + L".part", "begun last, cut short"},
            {note + L"." + ids[0] + L".whole", "begun first"},
            {note + L"." + ids[2] + L".whole", "begun third"},
        };
        for (const auto& [path, content] : leftovers) {
            ASSERT_TRUE(test::PutFile(path, content));
            ASSERT_NO_FATAL_FAILURE(SetWritten(path, written));
        }
        EXPECT_TRUE(RecoverMissingFile(note, *files));
        EXPECT_EQ(test::GetFile(note).value_or("<missing>"), "begun third");
    }
}

}  // namespace
}  // namespace note
