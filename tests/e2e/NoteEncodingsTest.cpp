// Notes in other encodings, as other programs leave them: CPython's CJK codec test texts and texts
// made by Python's codecs (tests/support/make-note-texts.py). Each is opened, "x" is typed at the
// start of its text and the note is closed. A note the text box holds exactly is saved in its own
// encoding with every other byte as it was (the bytes Python writes for it); any other note says
// why, takes no typing and is left byte for byte. Run in the Chinese session (936) and again in the
// Western one (1252), each with its own expectations.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/driver/Driver.h"
#include "tests/e2e/RunningNote.h"
#include "tests/e2e/SaveBoxes.h"
#include "tests/support/NoteTexts.h"

namespace note::e2e {
namespace {

// How a note opens.
enum class Opens {
    Held,       // in the code page as it is, and takes typing
    Converted,  // shown in the code page as Python's codec writes it, and takes typing
    ZeroByte,   // read-only, with the reason
    Outside,
    NoText,
};

std::wstring ReasonFor(Opens opens) {
    switch (opens) {
    case Opens::ZeroByte: return L"文件里有零字节，文本框里的文字到那里就结束了。";
    case Opens::Outside: return L"文件里有系统的 ANSI 代码页（" + std::to_wstring(GetACP()) + L"）没有的字符。";
    case Opens::NoText:
        return L"文件里有不成文字的字节：既不是系统代码页的文字，也不是 UTF-8 或带字节顺序标记的 UTF-16。";
    case Opens::Held:
    case Opens::Converted: break;
    }
    return L"";
}

struct NoteFileCase {
    const char* file;
    Opens gbk, western;  // under 936, under 1252 (which holds every byte but zero)
};

const NoteFileCase kCases[] = {
    {"gb2312.txt", Opens::Held, Opens::Held},
    {"gbk.txt", Opens::Held, Opens::Held},
    {"hz.txt", Opens::Held, Opens::Held},
    {"iso2022_jp.txt", Opens::Held, Opens::Held},
    {"iso2022_kr.txt", Opens::Held, Opens::Held},
    // Every pair a code of 936, some in its user-defined range.
    {"big5.txt", Opens::Held, Opens::Held},
    {"big5hkscs.txt", Opens::Held, Opens::Held},
    {"cp949.txt", Opens::Held, Opens::Held},
    {"euc_jp.txt", Opens::Held, Opens::Held},
    {"euc_kr.txt", Opens::Held, Opens::Held},
    {"shift_jis.txt", Opens::Held, Opens::Held},
    {"shift_jisx0213.txt", Opens::Held, Opens::Held},
    {"gb18030.txt", Opens::NoText, Opens::Held},
    {"euc_jisx0213.txt", Opens::NoText, Opens::Held},
    {"johab.txt", Opens::NoText, Opens::Held},
    {"gb2312-utf8.txt", Opens::Converted, Opens::Held},
    {"gbk-utf8.txt", Opens::Converted, Opens::Held},
    {"big5-utf8.txt", Opens::Converted, Opens::Held},
    {"euc_jp-utf8.txt", Opens::Converted, Opens::Held},
    {"shift_jis-utf8.txt", Opens::Converted, Opens::Held},
    {"iso2022_jp-utf8.txt", Opens::Converted, Opens::Held},
    {"hz-utf8.txt", Opens::Converted, Opens::Held},
    {"gb18030-utf8.txt", Opens::Outside, Opens::Held},
    {"big5hkscs-utf8.txt", Opens::Outside, Opens::Held},
    {"cp949-utf8.txt", Opens::Outside, Opens::Held},
    {"euc_kr-utf8.txt", Opens::Outside, Opens::Held},
    {"iso2022_kr-utf8.txt", Opens::Outside, Opens::Held},
    {"johab-utf8.txt", Opens::Outside, Opens::Held},
    {"euc_jisx0213-utf8.txt", Opens::Outside, Opens::Held},
    {"shift_jisx0213-utf8.txt", Opens::Outside, Opens::Held},
    {"gbk-utf8-marked.txt", Opens::Converted, Opens::Outside},
    {"gb2312-utf16le.txt", Opens::Converted, Opens::Outside},
    {"gbk-utf16be.txt", Opens::Converted, Opens::Outside},
    {"gb18030-utf16le.txt", Opens::Outside, Opens::Outside},
    {"western-utf8.txt", Opens::Outside, Opens::Converted},
    {"western-utf8-marked.txt", Opens::Outside, Opens::Converted},
    {"western-utf16le.txt", Opens::Outside, Opens::Converted},
    {"western-cp1252.txt", Opens::NoText, Opens::Held},
    {"cafe-utf8.txt", Opens::Held, Opens::Converted},
    {"zero.txt", Opens::ZeroByte, Opens::ZeroByte},
    {"zero-first.txt", Opens::ZeroByte, Opens::ZeroByte},
    {"lone-lead.txt", Opens::NoText, Opens::Held},
    {"lead-space.txt", Opens::NoText, Opens::Held},
};

void PrintTo(const NoteFileCase& c, std::ostream* os) { *os << c.file; }

std::string Text(const std::string& name) { return test::NoteTextBytes(name).value_or("<no file " + name + ">"); }

// A text as the notice hands it to another process: it keeps its text in an ANSI window, which
// gives it back through the code page (under 1252, its Chinese as "?"; it draws the text itself).
std::wstring AsReadBack(const std::wstring& text) { return Widened(Narrowed(text)); }

// The note file by its Unicode name, which every code page spells (the driver's ANSI path is GBK).
std::wstring NoteFileOf(const Scratch& scratch) { return Widened(scratch.ProgramDir()) + L"\u5185\u5bb9.txt"; }

class NoteEncodings : public RunningNote, public testing::WithParamInterface<NoteFileCase> {
protected:
    Opens Expected() const { return GetACP() == 1252 ? GetParam().western : GetParam().gbk; }
};

TEST_P(NoteEncodings, OneKeyTypedKeepsEveryOtherByteOrTheNoteSaysWhyAndTakesNone) {
    ASSERT_TRUE(GetACP() == 936 || GetACP() == 1252) << "a session of another code page: " << GetACP();
    const std::string file = GetParam().file;
    const std::string bytes = Text(file);
    const Opens opens = Expected();
    const std::wstring path = NoteFileOf(*scratch_);
    ASSERT_TRUE(test::PutFile(path, bytes));
    const bool typing = opens == Opens::Held || opens == Opens::Converted;
    ASSERT_NO_FATAL_FAILURE(Start());  // a notice never takes the keyboard
    if (typing) {
        const std::string shown = opens == Opens::Held ? bytes : Text(file + ".in-" + std::to_string(GetACP()));
        EXPECT_TRUE(WindowText(text_) == shown) << "the box does not show the text in the code page";
    } else {
        HWND notice = WaitForNotice(note_);
        ASSERT_NE(notice, nullptr) << "the note did not say it cannot hold its file";
        const std::wstring texts = NoticeText(notice);
        EXPECT_NE(texts.find(AsReadBack(L"这次只显示能显示的部分，不会改动文件，便签里也不能输入。")), std::wstring::npos)
            << Narrowed(texts);
        EXPECT_NE(texts.find(AsReadBack(L"原因：" + ReasonFor(opens))), std::wstring::npos) << Narrowed(texts);
        EXPECT_NE(texts.find(AsReadBack(L"文件：" + path)), std::wstring::npos) << Narrowed(texts);
        EXPECT_EQ(FocusOf(window_), text_) << "the notice took the focus";
    }
    const std::string before = WindowText(text_);
    Chord({VK_CONTROL}, VK_HOME);
    TypeAscii("x");
    if (typing) {
        EXPECT_TRUE(WaitUntil([&] { return WindowText(text_).compare(0, 1, "x") == 0; })) << "the key went nowhere";
    } else {
        EXPECT_TRUE(WindowText(text_) == before) << "the box took typing";
    }
    PressKey(VK_ESCAPE);
    EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0)) << "the close asked something";
    const std::optional<std::string> saved = test::GetFile(path);
    ASSERT_TRUE(saved) << "the note file is gone";
    if (typing) {
        EXPECT_TRUE(*saved == Text(file + ".typed")) << "saved " << saved->size() << " bytes, not Python's";
    } else {
        EXPECT_TRUE(*saved == bytes) << "the file changed: " << saved->size() << " bytes, " << bytes.size() << " before";
    }
    EXPECT_EQ(test::NamesIn(Widened(scratch_->Root())), (std::vector<std::wstring>{L"Note", L"Note\u5185\u5bb9.txt"}));
}

std::string CaseName(const testing::TestParamInfo<NoteFileCase>& info) {
    std::string name = info.param.file;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Files, NoteEncodings, testing::ValuesIn(kCases), CaseName);

// A Chinese character typed into a note in UTF-8 or UTF-16 is saved in that encoding.
class TypedIntoAConvertedNote : public RunningNote {};

TEST_F(TypedIntoAConvertedNote, AChineseCharacterIsSavedInTheNotesEncoding) {
    if (GetACP() != 936) GTEST_SKIP() << "the code page " << GetACP() << " has no Chinese characters";
    for (const char* file : {"gb2312-utf8.txt", "gb2312-utf16le.txt"}) {
        scratch_ = std::make_unique<Scratch>();
        ASSERT_TRUE(test::PutFile(NoteFileOf(*scratch_), Text(file)));
        ASSERT_NO_FATAL_FAILURE(Start());
        Chord({VK_CONTROL}, VK_HOME);
        TypeUnicode(L"\u4e2d");
        EXPECT_TRUE(WaitUntil([&] { return WindowText(text_).compare(0, 2, "\xD6\xD0") == 0; })) << file;
        PressKey(VK_ESCAPE);
        EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0)) << file;
        EXPECT_TRUE(test::GetFile(NoteFileOf(*scratch_)) == Text(std::string(file) + ".typed-zhong")) << file;
        note_.Kill();
    }
}

}  // namespace
}  // namespace note::e2e
