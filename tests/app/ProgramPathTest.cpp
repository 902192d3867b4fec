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

}  // namespace
}  // namespace note
