// Where the note is found and saved, whatever the ANSI code page and the program folder's name:
// a Chinese or Greek folder, a program path over 260 bytes, a note that is a link, a save cut short
// before the note got its name. Every path here is UTF-16, so these tests mean the same under
// any code page (./test runs them again under code page 1252).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/driver/Driver.h"
#include "tests/support/Folders.h"

namespace note::e2e {
namespace {

const wchar_t kNoteName[] = L"\u5185\u5bb9.txt";  // 内容.txt

// Absolute paths in the form every wide call takes at any length.
std::wstring Ext(const std::wstring& path) { return L"\\\\?\\" + path; }

std::wstring FinalPathOf(const std::wstring& path) {
    HANDLE f = CreateFileW(Ext(path).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (f == INVALID_HANDLE_VALUE) return L"<cannot open>";
    wchar_t buffer[1024] = L"";
    DWORD length = GetFinalPathNameByHandleW(f, buffer, 1024, VOLUME_NAME_DOS);
    CloseHandle(f);
    return length ? std::wstring(buffer, length) : L"<no final path>";
}

// A program folder of the given name (its parents made too) inside a scratch folder, with note.exe.
class NotePath : public testing::Test {
protected:
    void SetUp() override {
        if (const char* expected = std::getenv("NOTE_EXPECT_ACP")) {
            ASSERT_EQ(GetACP(), static_cast<UINT>(std::atoi(expected))) << "this run is meant for that code page";
        }
        std::printf("[   INFO   ] ANSI code page %u\n", GetACP());
    }
    void MakeProgramFolder(const std::wstring& relative) {
        programDir_ = root_.Path();
        size_t begin = 0;
        while (begin < relative.size()) {
            size_t end = relative.find(L'\\', begin);
            if (end == std::wstring::npos) end = relative.size();
            programDir_ += L"\\" + relative.substr(begin, end - begin);
            CreateDirectoryW(Ext(programDir_).c_str(), nullptr);
            begin = end + 1;
        }
        exe_ = programDir_ + L"\\note.exe";
        const std::string built = BuiltNoteExe();
        ASSERT_TRUE(CopyFileW(Ext(std::wstring(built.begin(), built.end())).c_str(), Ext(exe_).c_str(), FALSE));
        note_ = programDir_ + kNoteName;
    }
    // Starts note.exe and waits until its text box has the focus.
    void Start() {
        ASSERT_TRUE(process_.Start(exe_)) << "error " << GetLastError();
        window_ = process_.WaitForWindow();
        ASSERT_NE(window_, nullptr) << "the note did not come up";
        text_ = FindWindowExA(window_, nullptr, "Edit", nullptr);
        ASSERT_TRUE(text_ && WaitUntil([&] { return FocusOf(window_) == text_; }, 10000, 5));
    }
    void CloseByEsc() {
        PressKey(VK_ESCAPE);
        EXPECT_EQ(process_.WaitExit(), std::optional<DWORD>(0));
        process_.Kill();
    }
    void Put(const std::wstring& path, const std::string& bytes) { ASSERT_TRUE(test::PutFile(Ext(path), bytes)); }
    std::string OnDisk(const std::wstring& path) const { return test::GetFile(Ext(path)).value_or("<missing>"); }
    std::vector<std::wstring> NamesBeside() const {
        return test::NamesIn(Ext(programDir_.substr(0, programDir_.rfind(L'\\'))));
    }
    std::wstring FolderName() const { return programDir_.substr(programDir_.rfind(L'\\') + 1); }

    test::ScratchFolder root_;
    std::wstring programDir_, exe_, note_;
    Process process_;
    HWND window_ = nullptr, text_ = nullptr;
};

// The bytes of a path in a given code page, whatever the system's own.
size_t BytesIn(UINT codePage, const std::wstring& path) {
    return static_cast<size_t>(WideCharToMultiByte(codePage, 0, path.c_str(), static_cast<int>(path.size()), nullptr,
                                                   0, nullptr, nullptr));
}

TEST_F(NotePath, TheNoteBesideAnyProgramFolderIsLoadedAndSaved) {
    // Four folders of 35 Chinese characters: the program path is well under 260 characters, so it
    // starts on every system, but over 260 bytes in GBK (and in UTF-8).
    std::wstring deep;
    for (int i = 0; i < 4; ++i) deep += std::wstring(35, static_cast<wchar_t>(0x4E00 + i)) + L"\\";
    struct Case {
        const char* name;
        std::wstring folder;  // relative to the scratch folder
        bool overLongInBytes;
    };
    const Case cases[] = {
        {"Chinese folder name", L"\u4fbf\u7b7e\u76ee\u5f55", false},
        {"a name no single ANSI code page spells (Greek and Chinese)", L"\u03a3\u03b7\u03bc\u4fbf\u7b7e", false},
        {"program path over 260 bytes", deep + L"Note", true},
        {"Chinese folder at the end of a path over 260 bytes", deep + L"\u4fbf\u7b7e", true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case in a folder of its own, so only its own names lie beside its program folder.
        MakeProgramFolder(L"case" + std::to_wstring(++index) + L"\\" + c.folder);
        ASSERT_FALSE(HasFatalFailure());
        if (c.overLongInBytes) {
            ASSERT_GT(BytesIn(936, exe_), 260u);
            ASSERT_GT(BytesIn(CP_UTF8, exe_), 260u);
            ASSERT_LT(exe_.size(), 240u);
        }
        Put(note_, "old note\r\n");
        Start();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(WindowText(text_), "old note\r\n");
        CaretToEnd(text_);
        TypeAscii("typed");
        CloseByEsc();
        EXPECT_EQ(OnDisk(note_), "old note\r\ntyped");
        EXPECT_EQ(NamesBeside(), (std::vector<std::wstring>{FolderName(), FolderName() + kNoteName}));
        EXPECT_EQ(test::NamesIn(Ext(programDir_)), std::vector<std::wstring>{L"note.exe"});
    }
}

TEST_F(NotePath, AMissingNoteIsTakenFromAWholeTemporaryFileButNotFromAPartOne) {
    MakeProgramFolder(L"\u4fbf\u7b7e");
    ASSERT_FALSE(HasFatalFailure());
    Put(note_ + L".01DA0000000000-1F-0.whole", "saved before the kill\r\n");
    Start();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(WindowText(text_), "saved before the kill\r\n");
    CloseByEsc();
    EXPECT_EQ(OnDisk(note_), "saved before the kill\r\n");
    EXPECT_EQ(NamesBeside(), (std::vector<std::wstring>{FolderName(), FolderName() + kNoteName}));

    DeleteFileW(Ext(note_).c_str());
    Put(note_ + L".01DA0000000000-1F-0.part", "cut sh");
    Start();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(WindowText(text_), "");
    TypeAscii("fresh");
    CloseByEsc();
    EXPECT_EQ(OnDisk(note_), "fresh");
    // Once the note is whole again the piece of the cut save is removed.
    EXPECT_EQ(NamesBeside(), (std::vector<std::wstring>{FolderName(), FolderName() + kNoteName}));
}

TEST_F(NotePath, ALinkedNoteIsSavedThroughToItsFileAndStaysALink) {
    MakeProgramFolder(L"\u4fbf\u7b7e");
    ASSERT_FALSE(HasFatalFailure());
    const std::wstring elsewhere = root_.Path() + L"\\elsewhere";
    ASSERT_TRUE(CreateDirectoryW(elsewhere.c_str(), nullptr));
    const std::wstring real = elsewhere + L"\\real.txt";
    Put(real, "linked note\r\n");
    ASSERT_TRUE(test::MakeHostSymlink(real, note_)) << "the host could not make the link";
    const std::wstring realFinal = FinalPathOf(real);
    ASSERT_EQ(FinalPathOf(note_), realFinal);
    Start();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(WindowText(text_), "linked note\r\n");
    CaretToEnd(text_);
    TypeAscii("more");
    CloseByEsc();
    EXPECT_EQ(OnDisk(real), "linked note\r\nmore");
    EXPECT_EQ(FinalPathOf(note_), realFinal) << "the note is still a link to that file";
    EXPECT_EQ(test::NamesIn(elsewhere), std::vector<std::wstring>{L"real.txt"});
}

}  // namespace
}  // namespace note::e2e
