// A save gives the new note the old note's attributes: each one a note can be given (hidden,
// system, not content indexed, and archive, which Windows sets on every file written) survives.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "storage/SafeSave.h"
#include "tests/storage/WindowsMetadata.h"
#include "tests/support/Folders.h"

namespace note {
namespace {

TEST(KeptAttributes, EachAttributeOfTheOldNoteSurvivesASave) {
    struct Case {
        const char* name;
        DWORD attributes;
    };
    // Each beside archive: a new file has archive anyway, so archive alone would show nothing.
    const Case cases[] = {
        {"hidden", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE},
        {"system", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE},
        {"not content indexed", FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_ARCHIVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchFolder dir;
        const std::wstring note = dir.Path() + L"\\Note\u5185\u5bb9.txt";
        ASSERT_TRUE(test::PutFile(note, "old"));
        // Wine keeps hidden and system alone, and shows every file as archive: kept as Windows does.
        test::WindowsMetadata files;
        ASSERT_TRUE(files.SetAttributes(note, c.attributes));
        ASSERT_EQ(files.Attributes(note), c.attributes);
        const Bytes text{'n', 'e', 'w'};
        EXPECT_EQ(SaveWholeFile(note, {text}, files), SaveResult::Saved);
        EXPECT_EQ(test::GetFile(note).value_or("<missing>"), "new");
        EXPECT_EQ(files.Attributes(note), c.attributes);
        EXPECT_EQ(test::NamesIn(dir.Path()), std::vector<std::wstring>{L"Note\u5185\u5bb9.txt"});
    }
}

}  // namespace
}  // namespace note
