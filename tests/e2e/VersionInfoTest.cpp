// What Explorer's Properties of note.exe show: its version resource, read back from the built file.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/driver/Driver.h"

namespace note::e2e {
namespace {

// The project's version, handed in by the build (NOTE_VERSION "major.minor.patch" and its parts).
constexpr const char* kVersion = NOTE_VERSION;

class VersionInfo : public testing::Test {
protected:
    void SetUp() override {
        std::string exe = BuiltNoteExe();
        ASSERT_FALSE(exe.empty()) << "NOTE_EXE is not set";
        DWORD ignored = 0;
        DWORD size = GetFileVersionInfoSizeA(exe.c_str(), &ignored);
        ASSERT_GT(size, 0u) << exe << " has no version resource (error " << GetLastError() << ")";
        data_.resize(size);
        ASSERT_TRUE(GetFileVersionInfoA(exe.c_str(), 0, size, data_.data()));
    }

    // A value of the string table "\StringFileInfo\<block>\<name>" as the ANSI code page shows it,
    // or "<absent>".
    std::string Value(const std::string& block, const std::string& name) {
        std::string path = "\\StringFileInfo\\" + block + "\\" + name;
        char* text = nullptr;
        UINT length = 0;
        if (!VerQueryValueA(data_.data(), path.c_str(), reinterpret_cast<void**>(&text), &length) || !text)
            return "<absent>";
        return text;
    }

    std::vector<char> data_;
};

TEST_F(VersionInfo, FixedPartCarriesTheProjectVersionOfAnApplication) {
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(data_.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    const DWORD ms = MAKELONG(NOTE_VERSION_MINOR, NOTE_VERSION_MAJOR);
    const DWORD ls = MAKELONG(0, NOTE_VERSION_PATCH);
    EXPECT_EQ(fixed->dwFileVersionMS, ms);
    EXPECT_EQ(fixed->dwFileVersionLS, ls);
    EXPECT_EQ(fixed->dwProductVersionMS, ms);
    EXPECT_EQ(fixed->dwProductVersionLS, ls);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
}

TEST_F(VersionInfo, TranslationsListChineseWithCodePage936ThenEnglish) {
    WORD* pairs = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(data_.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&pairs), &length));
    ASSERT_EQ(length, 8u) << "two (language, code page) pairs";
    EXPECT_EQ(pairs[0], 0x0804);
    EXPECT_EQ(pairs[1], 936);
    EXPECT_EQ(pairs[2], 0x0409);
    EXPECT_EQ(pairs[3], 1200);
}

// The Chinese texts are compared as GBK bytes: this file is compiled to GBK, and the session's ANSI
// code page is 936.
TEST_F(VersionInfo, EachStringTableHoldsTheProgramsTexts) {
    struct Case {
        const char* block;
        const char* name;
        std::string expected;
    };
    const Case cases[] = {
        {"080403a8", "CompanyName", "Vantrel"},
        {"080403a8", "FileDescription", "Vantrel 的便签"},
        {"080403a8", "ProductName", "Vantrel 便签"},
        {"080403a8", "FileVersion", kVersion},
        {"080403a8", "ProductVersion", kVersion},
        {"080403a8", "OriginalFilename", "note.exe"},
        {"080403a8", "LegalCopyright", "版权所有 (C) 2026 Vantrel"},
        {"040904b0", "CompanyName", "Vantrel"},
        {"040904b0", "FileDescription", "Vantrel's sticky note"},
        {"040904b0", "ProductName", "Vantrel Note"},
        {"040904b0", "FileVersion", kVersion},
        {"040904b0", "ProductVersion", kVersion},
        {"040904b0", "OriginalFilename", "note.exe"},
        {"040904b0", "LegalCopyright", "Copyright (C) 2026 Vantrel"},
    };
    for (const Case& c : cases) EXPECT_EQ(Value(c.block, c.name), c.expected) << c.block << "\\" << c.name;
}

}  // namespace
}  // namespace note::e2e
