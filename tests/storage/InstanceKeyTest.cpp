// The name a running note is found by: the same for every spelling of one note file, different
// for any other note.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "storage/InstanceKey.h"
#include "tests/support/Folders.h"

namespace note {
namespace {

TEST(InstanceKey, IsTheSameForOneFileInAnyCaseAndDiffersForAnyOtherNote) {
    const std::wstring cls = L"NoteFormWindow";
    const std::wstring key = InstanceKey(L"C:\\Tools\\Note\u5185\u5bb9.txt", cls);
    EXPECT_EQ(InstanceKey(L"c:\\tools\\NOTE\u5185\u5bb9.TXT", cls), key);
    struct Case {
        const char* name;
        std::wstring path;
        std::wstring windowClass;
    };
    const Case others[] = {
        {"another folder", L"C:\\Tools\\Note2\u5185\u5bb9.txt", cls},
        {"another drive", L"D:\\Tools\\Note\u5185\u5bb9.txt", cls},
        {"one character more", L"C:\\Tools\\Note\u5185\u5bb9.txtx", cls},
        {"a neighbouring character", L"C:\\Tools\\Note\u5185\u5bb8.txt", cls},
        {"another program's window class", L"C:\\Tools\\Note\u5185\u5bb9.txt", L"OtherWindow"},
    };
    for (const Case& c : others) EXPECT_NE(InstanceKey(c.path, c.windowClass), key) << c.name;
    // An object name holds no backslash beyond its namespace.
    EXPECT_EQ(key.find(L'\\'), std::wstring::npos);
    EXPECT_EQ(key.compare(0, cls.size(), cls), 0);
}

class CanonicalPathTest : public testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        dir_ = std::wstring(temp) + L"note-canonical-" + std::to_wstring(GetCurrentProcessId());
        ASSERT_TRUE(CreateDirectoryW(dir_.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW((dir_ + L"\\Note").c_str(), nullptr));
    }
    void TearDown() override {
        char narrow[MAX_PATH * 2];
        WideCharToMultiByte(CP_ACP, 0, dir_.c_str(), -1, narrow, sizeof narrow, nullptr, nullptr);
        test::RemoveTree(narrow);
    }
    static std::wstring Upper(std::wstring text) {
        CharUpperBuffW(&text[0], static_cast<DWORD>(text.size()));
        return text;
    }
    std::wstring dir_;
};

TEST_F(CanonicalPathTest, OneFileGivesOnePathWhetherItExistsOrNot) {
    const std::wstring note = dir_ + L"\\Note\u5185\u5bb9.txt";
    struct Case {
        const char* name;
        bool exists;
    };
    for (const Case& c : {Case{"a missing note, through its folder", false}, Case{"an existing note", true}}) {
        if (c.exists) {
            HANDLE f = CreateFileW(note.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
            ASSERT_NE(f, INVALID_HANDLE_VALUE) << c.name;
            CloseHandle(f);
        }
        const std::wstring plain = CanonicalPath(note);
        EXPECT_EQ(Upper(plain), Upper(note)) << c.name;
        EXPECT_EQ(Upper(CanonicalPath(Upper(note))), Upper(plain)) << c.name;
        EXPECT_EQ(Upper(CanonicalPath(dir_ + L"\\Note\\..\\Note\u5185\u5bb9.txt")), Upper(plain)) << c.name;
    }
}

}  // namespace
}  // namespace note
