// Recovery of a save cut short when several whole files carry the same last-write time, as on
// file systems that keep it to a second or two: the newest is still the one taken, told by the
// time its save began, which leads its name; a part file is never taken, however new.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "storage/SafeSave.h"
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

FILETIME WrittenOf(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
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
    at.wYear = 2026;
    at.wMonth = 12;
    at.wDay = 18;
    at.wHour = 12;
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
            ASSERT_TRUE(test::SetWriteTime(path, written));
        }
        const FILETIME one = WrittenOf(leftovers[0].first);
        for (const auto& [path, content] : leftovers) {
            const FILETIME each = WrittenOf(path);
            ASSERT_EQ(CompareFileTime(&each, &one), 0) << "one write time";
        }
        EXPECT_TRUE(RecoverMissingFile(note, *files));
        EXPECT_EQ(test::GetFile(note).value_or("<missing>"), "begun third");
    }
}

}  // namespace
}  // namespace note
