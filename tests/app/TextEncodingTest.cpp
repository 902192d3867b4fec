#include <windows.h>

#include <string>

#include <gtest/gtest.h>

namespace {

// The program's own texts must be GBK bytes at run time, whatever the source encoding.
TEST(SystemTexts, AreGbkBytes) {
    struct Case {
        std::string text;
        std::string gbk;
    };
    const Case cases[] = {
        {"错误", "\xB4\xED\xCE\xF3"},
        {"×", "\xA1\xC1"},
        {"内容.txt", "\xC4\xDA\xC8\xDD.txt"},
        {" Vantrel 的便签", " Vantrel \xB5\xC4\xB1\xE3\xC7\xA9"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.gbk);
}

TEST(SystemTexts, RunUnderCodePage936) { EXPECT_EQ(GetACP(), 936u); }

}  // namespace
