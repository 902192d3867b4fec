#include "app/ProgramPath.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace note {
namespace {

TEST(SplitProgramPathW, SplitsAtTheLastBackslash) {
    struct Case {
        const char* why;
        std::wstring full, directory, file;
    };
    const Case cases[] = {
        {"ordinary path", L"D:\\Tools\\Note\\note.exe", L"D:\\Tools\\Note", L"note.exe"},
        {"drive root keeps no backslash", L"C:\\note.exe", L"C:", L"note.exe"},
        {"no backslash at all", L"note.exe", L"", L"note.exe"},
        // In UTF-16 no character has a 0x5C unit but the backslash itself.
        {"Chinese and Greek folders", L"D:\\\u4fbf\u7b7e\\\u03a3\\n.exe", L"D:\\\u4fbf\u7b7e\\\u03a3", L"n.exe"},
        {"long form", L"\\\\?\\D:\\a\\n.exe", L"\\\\?\\D:\\a", L"n.exe"},
    };
    for (const Case& c : cases) {
        ProgramPathW p = SplitProgramPathW(c.full);
        EXPECT_EQ(p.Directory, c.directory) << c.why;
        EXPECT_EQ(p.FileName, c.file) << c.why;
    }
}

TEST(ModuleFileNameW, NamesThisExecutable) {
    std::wstring wide = ModuleFileNameW();
    EXPECT_EQ(SplitProgramPathW(wide).FileName, L"unit_tests.exe");
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << "a file that is there";
    EXPECT_FALSE(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace
}  // namespace note
