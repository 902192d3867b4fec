#include "app/ProgramPath.h"

#include <gtest/gtest.h>

namespace note {
namespace {

struct SplitCase {
    const char* why;
    std::string full;
    std::string directory;
    std::string file;
};

TEST(SplitProgramPath, SplitsAtTheLastRealBackslash) {
    const SplitCase cases[] = {
        {"ordinary path", "D:\\Tools\\Note\\note.exe", "D:\\Tools\\Note", "note.exe"},
        {"drive root keeps no backslash", "C:\\note.exe", "C:", "note.exe"},
        {"no backslash at all", "note.exe", "", "note.exe"},
        // 0x95 0x5C is one GBK character: its 0x5C trail byte is no separator.
        {"trail byte 0x5C is not a separator", "D:\\a\x95\\b\\note.exe", "D:\\a\x95\\b", "note.exe"},
        {"trail byte 0x5C in the last component", "D:\\dir\\x\x95\\.exe", "D:\\dir", "x\x95\\.exe"},
        {"GBK directory name", "C:\\便签\\note.exe", "C:\\便签", "note.exe"},
    };
    for (const SplitCase& c : cases) {
        ProgramPath p = SplitProgramPath(c.full);
        EXPECT_EQ(p.Directory, c.directory) << c.why;
        EXPECT_EQ(p.FileName, c.file) << c.why;
    }
}

TEST(ModuleFileName, NamesThisExecutable) {
    std::string path = ModuleFileName();
    ASSERT_GT(path.size(), 4u);
    EXPECT_EQ(path.substr(path.size() - 4), ".exe");
}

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

TEST(ModuleFileNameW, NamesThisExecutableAsTheAnsiCallDoes) {
    std::wstring wide = ModuleFileNameW();
    ASSERT_GT(wide.size(), 4u);
    EXPECT_EQ(wide.substr(wide.size() - 4), L".exe");
    // The same file: its ANSI spelling converts back to it (this test's folder is plain ASCII).
    std::string ansi = ModuleFileName();
    EXPECT_EQ(std::wstring(ansi.begin(), ansi.end()), wide);
}

}  // namespace
}  // namespace note
