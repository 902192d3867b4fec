// Which encoding a note file is read in, whether the text box holds it exactly, and the file's bytes
// again from the box's text: CPython's CJK codec test texts and texts made by Python's codecs
// (tests/support/make-note-texts.py), under the two code pages the tests run with (936 and 1252).
#include "storage/NoteEncoding.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/NoteTexts.h"

namespace note {
namespace {

constexpr UINT kGbk = 936;
constexpr UINT kWestern = 1252;

struct Outcome {
    NoteEncoding encoding;
    NoteFit fit;
};
constexpr Outcome kAnsi{NoteEncoding::Ansi, NoteFit::Exact};
constexpr Outcome kNoText{NoteEncoding::Ansi, NoteFit::NotText};
constexpr Outcome kUtf8{NoteEncoding::Utf8, NoteFit::Exact};
constexpr Outcome kUtf8Outside{NoteEncoding::Utf8, NoteFit::OutsideCodePage};

DecodedNote Decode(const std::string& bytes, UINT codePage) {
    return DecodeNote(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), codePage);
}

std::string Encode(const std::string& text, NoteEncoding encoding, UINT codePage) {
    const EncodedNote encoded = EncodeNote(text, encoding, codePage);
    EXPECT_TRUE(encoded.Complete());
    return std::string(reinterpret_cast<const char*>(encoded.Bytes().data()), encoded.Bytes().size());
}

std::string Text(const std::string& name) { return test::NoteTextBytes(name).value_or("<no file " + name + ">"); }

std::string Repeated(const std::string& piece, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// Each text, read, shown, saved untouched and saved with "x" typed first. The code page's own
// bytes are held as they are; a text in UTF-8 or UTF-16 is shown as Python's codec writes it in
// the code page and saved as Python writes it in its own encoding; a text the box cannot hold is
// told apart by why.
TEST(DecodeNote, EachTestTextUnderBothCodePages) {
    const struct {
        const char* file;
        Outcome gbk;
        Outcome western;  // 1252 holds every byte but zero: every file without a mark is its text
    } cases[] = {
        {"gb2312.txt", kAnsi, kAnsi},
        {"gbk.txt", kAnsi, kAnsi},
        {"hz.txt", kAnsi, kAnsi},  // ASCII
        {"iso2022_jp.txt", kAnsi, kAnsi},
        {"iso2022_kr.txt", kAnsi, kAnsi},
        // Every pair of these is a code of 936, some in its user-defined range (which Python's gbk
        // codec leaves out and Windows maps to private-use characters): the box holds them.
        {"big5.txt", kAnsi, kAnsi},
        {"big5hkscs.txt", kAnsi, kAnsi},
        {"cp949.txt", kAnsi, kAnsi},
        {"euc_jp.txt", kAnsi, kAnsi},
        {"euc_kr.txt", kAnsi, kAnsi},
        {"shift_jis.txt", kAnsi, kAnsi},
        {"shift_jisx0213.txt", kAnsi, kAnsi},
        // Four-byte GB18030 codes, three-byte EUC codes, Johab's trail bytes: no 936 text.
        {"gb18030.txt", kNoText, kAnsi},
        {"euc_jisx0213.txt", kNoText, kAnsi},
        {"johab.txt", kNoText, kAnsi},
        // UTF-8 whose characters GBK has: shown converted (hz-utf8's bytes are 936 text as well,
        // but its three-byte characters are no 936 characters).
        {"gb2312-utf8.txt", kUtf8, kAnsi},
        {"gbk-utf8.txt", kUtf8, kAnsi},
        {"big5-utf8.txt", kUtf8, kAnsi},
        {"euc_jp-utf8.txt", kUtf8, kAnsi},
        {"shift_jis-utf8.txt", kUtf8, kAnsi},
        {"iso2022_jp-utf8.txt", kUtf8, kAnsi},
        {"hz-utf8.txt", kUtf8, kAnsi},
        // UTF-8 with characters GBK lacks (Hangul, four-byte GB18030 and JIS X 0213 characters).
        {"gb18030-utf8.txt", kUtf8Outside, kAnsi},
        {"big5hkscs-utf8.txt", kUtf8Outside, kAnsi},
        {"cp949-utf8.txt", kUtf8Outside, kAnsi},
        {"euc_kr-utf8.txt", kUtf8Outside, kAnsi},
        {"iso2022_kr-utf8.txt", kUtf8Outside, kAnsi},
        {"johab-utf8.txt", kUtf8Outside, kAnsi},
        {"euc_jisx0213-utf8.txt", kUtf8Outside, kAnsi},
        {"shift_jisx0213-utf8.txt", kUtf8Outside, kAnsi},
        // Made by Python: a mark names the encoding.
        {"gbk-utf8-marked.txt", {NoteEncoding::Utf8Marked, NoteFit::Exact},
         {NoteEncoding::Utf8Marked, NoteFit::OutsideCodePage}},
        {"gb2312-utf16le.txt", {NoteEncoding::Utf16LeMarked, NoteFit::Exact},
         {NoteEncoding::Utf16LeMarked, NoteFit::OutsideCodePage}},
        {"gbk-utf16be.txt", {NoteEncoding::Utf16BeMarked, NoteFit::Exact},
         {NoteEncoding::Utf16BeMarked, NoteFit::OutsideCodePage}},
        {"gb18030-utf16le.txt", {NoteEncoding::Utf16LeMarked, NoteFit::OutsideCodePage},
         {NoteEncoding::Utf16LeMarked, NoteFit::OutsideCodePage}},
        {"western-utf8.txt", kUtf8Outside, kUtf8},
        {"western-utf8-marked.txt", {NoteEncoding::Utf8Marked, NoteFit::OutsideCodePage},
         {NoteEncoding::Utf8Marked, NoteFit::Exact}},
        {"western-utf16le.txt", {NoteEncoding::Utf16LeMarked, NoteFit::OutsideCodePage},
         {NoteEncoding::Utf16LeMarked, NoteFit::Exact}},
        {"western-cp1252.txt", kNoText, kAnsi},
        // "café" in UTF-8: under 936 "caf" and one GBK character, byte for byte.
        {"cafe-utf8.txt", kAnsi, kUtf8},
    };
    for (const auto& c : cases) {
        const std::string file = c.file;
        const std::string bytes = Text(file);
        for (const auto& [codePage, expected] : {std::pair{kGbk, c.gbk}, std::pair{kWestern, c.western}}) {
            const std::string where = file + " under " + std::to_string(codePage);
            const DecodedNote note = Decode(bytes, codePage);
            EXPECT_EQ(note.Encoding, expected.encoding) << where;
            EXPECT_EQ(note.Fit, expected.fit) << where;
            if (note.Fit != NoteFit::Exact || expected.fit != NoteFit::Exact) continue;
            const std::string shown =
                expected.encoding == NoteEncoding::Ansi ? bytes : Text(file + ".in-" + std::to_string(codePage));
            EXPECT_TRUE(note.Text == shown) << where << ": the box is not given the text in the code page";
            EXPECT_TRUE(Encode(note.Text, note.Encoding, codePage) == bytes) << where << ": saved untouched, it changed";
            EXPECT_TRUE(Encode("x" + note.Text, note.Encoding, codePage) == Text(file + ".typed"))
                << where << ": saved with a key typed, it is not the file Python writes";
        }
    }
}

TEST(DecodeNote, MarksZerosAndBytesThatAreNoText) {
    const struct {
        const char* name;
        UINT codePage;
        std::string bytes;
        Outcome expected;
        std::string text;  // what the box is given
    } cases[] = {
        {"empty", kGbk, "", kAnsi, ""},
        {"ASCII", kGbk, "note\r\n", kAnsi, "note\r\n"},
        {"GBK", kGbk, "\xD6\xD0\xCE\xC4\r\n", kAnsi, "\xD6\xD0\xCE\xC4\r\n"},
        {"0x80 and 0xFF, which Wine's box holds", kGbk, "a\x80 b\xFF", kAnsi, "a\x80 b\xFF"},
        {"0x5C as a trail byte", kGbk, "\x95\\\x95\\", kAnsi, "\x95\\\x95\\"},
        {"a lone lead byte at the end", kGbk, "ab\x81", kNoText, "ab\x81"},
        {"a lead byte before a space", kGbk, "\x81 ", kNoText, "\x81 "},
        {"a zero byte at offset 10", kGbk, std::string("0123456789\0after zero", 21),
         {NoteEncoding::Ansi, NoteFit::ZeroByte}, "0123456789"},
        {"first byte zero", kGbk, std::string("\0note", 5), {NoteEncoding::Ansi, NoteFit::ZeroByte}, ""},
        {"UTF-8 with a mark", kGbk, "\xEF\xBB\xBF\xE4\xB8\xAD", {NoteEncoding::Utf8Marked, NoteFit::Exact}, "\xD6\xD0"},
        {"a UTF-8 mark alone", kGbk, "\xEF\xBB\xBF", {NoteEncoding::Utf8Marked, NoteFit::Exact}, ""},
        {"a UTF-8 mark before GBK, which is no UTF-8: GBK", kGbk, "\xEF\xBB\xBF" "a\xD6\xD0", kAnsi,
         "\xEF\xBB\xBF" "a\xD6\xD0"},
        {"UTF-8 of \xE4\xB8\xAD without a mark", kGbk, "\xE4\xB8\xAD", kUtf8, "\xD6\xD0"},
        {"UTF-8 with a U+0000", kGbk, std::string("\xE4\xB8\xAD\0x", 5), {NoteEncoding::Utf8, NoteFit::ZeroByte},
         "\xD6\xD0"},
        {"an overlong UTF-8 form is no UTF-8: the GBK character C0 80", kGbk, "a\xC0\x80", kAnsi, "a\xC0\x80"},
        {"a character beyond U+FFFF in UTF-8 is two GBK characters too", kGbk, "\xF0\x9F\x98\x80", kAnsi,
         "\xF0\x9F\x98\x80"},
        {"UTF-8 Greek alpha is the GBK character CE B1 too", kGbk, "\xCE\xB1", kAnsi, "\xCE\xB1"},
        {"UTF-16 LE with a mark", kGbk, std::string("\xFF\xFE\x2D\x4E\r\0\n\0", 8),
         {NoteEncoding::Utf16LeMarked, NoteFit::Exact}, "\xD6\xD0\r\n"},
        {"UTF-16 BE with a mark", kGbk, std::string("\xFE\xFF\x4E\x2D\0\n", 6),
         {NoteEncoding::Utf16BeMarked, NoteFit::Exact}, "\xD6\xD0\n"},
        {"a UTF-16 mark alone", kGbk, "\xFF\xFE", {NoteEncoding::Utf16LeMarked, NoteFit::Exact}, ""},
        {"a UTF-16 mark and an odd length: not UTF-16", kGbk, std::string("\xFF\xFEn\0o", 5),
         {NoteEncoding::Ansi, NoteFit::ZeroByte}, "\xFF\xFEn"},
        {"UTF-16 with a U+0000", kGbk, std::string("\xFF\xFE" "a\0\0\0b\0", 8),
         {NoteEncoding::Utf16LeMarked, NoteFit::ZeroByte}, "a"},
        {"UTF-16 with a lone surrogate", kGbk, std::string("\xFF\xFE\x00\xD8" "a\0", 6),
         {NoteEncoding::Utf16LeMarked, NoteFit::OutsideCodePage}, "?a"},
        {"UTF-16 Hangul, which GBK lacks", kGbk, std::string("\xFF\xFE\x5C\xD5", 4),
         {NoteEncoding::Utf16LeMarked, NoteFit::OutsideCodePage}, "?"},
        {"e acute in UTF-8 under 1252", kWestern, "caf\xC3\xA9", kUtf8, "caf\xE9"},
        {"e acute in 1252", kWestern, "caf\xE9", kAnsi, "caf\xE9"},
        {"the euro sign in UTF-8 under 1252", kWestern, "\xE2\x82\xAC", kUtf8, "\x80"},
        {"UTF-8 of \xE4\xB8\xAD under 1252: three 1252 characters", kWestern, "\xE4\xB8\xAD", kAnsi, "\xE4\xB8\xAD"},
        {"UTF-16 of \xE4\xB8\xAD under 1252", kWestern, std::string("\xFF\xFE\x2D\x4E", 4),
         {NoteEncoding::Utf16LeMarked, NoteFit::OutsideCodePage}, "?"},
        {"a zero under 1252", kWestern, std::string("a\0b", 3), {NoteEncoding::Ansi, NoteFit::ZeroByte}, "a"},
    };
    for (const auto& c : cases) {
        const DecodedNote note = Decode(c.bytes, c.codePage);
        EXPECT_EQ(note.Encoding, c.expected.encoding) << c.name;
        EXPECT_EQ(note.Fit, c.expected.fit) << c.name;
        EXPECT_EQ(note.Text, c.text) << c.name;
    }
    // Under 1252 every byte but zero is a character the box holds.
    std::string everyByte;
    for (int b = 1; b < 256; ++b) everyByte += static_cast<char>(b);
    const DecodedNote note = Decode(everyByte, kWestern);
    EXPECT_EQ(note.Encoding, NoteEncoding::Ansi);
    EXPECT_EQ(note.Fit, NoteFit::Exact);
    EXPECT_TRUE(note.Text == everyByte);
}

// Python's lists of every GB2312 character, in GBK and in UTF-8.
struct Characters {
    std::vector<std::string> gbk, utf8;
};
Characters Gb2312Characters() {
    Characters characters;
    const std::string gbk = Text("gb2312-chars.gbk"), utf8 = Text("gb2312-chars.utf8");
    for (size_t i = 0; i + 1 < gbk.size(); i += 2) characters.gbk.push_back(gbk.substr(i, 2));
    for (size_t begin = 0; begin <= utf8.size();) {
        size_t end = utf8.find('\n', begin);
        if (end == std::string::npos) end = utf8.size();
        characters.utf8.push_back(utf8.substr(begin, end - begin));
        begin = end + 1;
    }
    return characters;
}

bool ValidUtf8(const std::string& bytes) {
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), nullptr,
                               0) > 0;
}

// Every GB2312 character alone, and every pair of them whose bytes are valid UTF-8 as well (each
// of the two valid UTF-8 alone, or a four-byte UTF-8 lead and then two continuation bytes), is read
// as GBK.
TEST(DecodeNote, AGbkNoteOfOneOrTwoCharactersIsNeverTakenForUtf8) {
    const Characters characters = Gb2312Characters();
    ASSERT_EQ(characters.gbk.size(), 7445u);
    std::vector<std::string> alsoUtf8, fourByteLeads, continuations;
    for (const std::string& c : characters.gbk) {
        const DecodedNote note = Decode(c, kGbk);
        EXPECT_EQ(note.Encoding, NoteEncoding::Ansi) << "GBK " << c;
        EXPECT_TRUE(note.Fit == NoteFit::Exact && note.Text == c) << "GBK " << c;
        const unsigned char lead = static_cast<unsigned char>(c[0]), trail = static_cast<unsigned char>(c[1]);
        if (ValidUtf8(c)) alsoUtf8.push_back(c);
        if (lead >= 0xF0 && lead <= 0xF4 && trail >= 0x80 && trail <= 0xBF) fourByteLeads.push_back(c);
        if (lead <= 0xBF && trail <= 0xBF) continuations.push_back(c);
    }
    ASSERT_GT(alsoUtf8.size(), 500u);  // "说" (CB B5) and "伪" (CE B1) among them
    int misread = 0, pairs = 0;
    const auto check = [&](const std::string& first, const std::string& second) {
        const std::string both = first + second;
        const DecodedNote note = Decode(both, kGbk);
        ++pairs;
        if (note.Encoding != NoteEncoding::Ansi && ++misread <= 5) ADD_FAILURE() << "GBK " << both << " read as UTF-8";
    };
    for (const std::string& first : alsoUtf8)
        for (const std::string& second : alsoUtf8) check(first, second);
    for (const std::string& first : fourByteLeads)
        for (const std::string& second : continuations) check(first, second);
    EXPECT_EQ(misread, 0) << "of " << pairs << " pairs";
}

// Every run of one to twelve characters of the GBK and GB2312 test texts, as a note of its own.
TEST(DecodeNote, NoRunOfTheGbkTestTextsIsTakenForUtf8) {
    for (const char* file : {"gbk.txt", "gb2312.txt"}) {
        const std::string text = Text(file);
        std::vector<size_t> starts;  // where each character begins
        for (size_t i = 0; i < text.size(); i += static_cast<unsigned char>(text[i]) >= 0x81 ? 2 : 1) starts.push_back(i);
        starts.push_back(text.size());
        int misread = 0;
        for (size_t first = 0; first + 1 < starts.size(); ++first) {
            for (size_t count = 1; count <= 12 && first + count < starts.size(); ++count) {
                const std::string run = text.substr(starts[first], starts[first + count] - starts[first]);
                if (Decode(run, kGbk).Encoding != NoteEncoding::Ansi && ++misread <= 5)
                    ADD_FAILURE() << file << ": the run at byte " << starts[first] << " read as UTF-8";
            }
        }
        EXPECT_EQ(misread, 0) << file;
    }
}

// A UTF-8 note of one or two GB2312 characters is shown as their GBK bytes; the characters of two
// UTF-8 bytes (Greek, Cyrillic, pinyin letters) are GBK characters byte for byte, and such a note
// is read as GBK.
TEST(DecodeNote, AUtf8NoteOfOneOrTwoChineseCharactersIsReadAsUtf8) {
    const Characters characters = Gb2312Characters();
    ASSERT_EQ(characters.utf8.size(), characters.gbk.size());
    const size_t count = characters.gbk.size();
    int wrong = 0;
    const auto check = [&](const std::string& utf8, const std::string& gbk, bool allTwoBytes) {
        const DecodedNote note = Decode(utf8, kGbk);
        const bool right = allTwoBytes ? note.Encoding == NoteEncoding::Ansi && note.Text == utf8
                                       : note.Encoding == NoteEncoding::Utf8 && note.Text == gbk;
        if ((!right || note.Fit != NoteFit::Exact) && ++wrong <= 5)
            ADD_FAILURE() << "UTF-8 of GBK " << gbk << " read as encoding " << static_cast<int>(note.Encoding);
    };
    for (size_t i = 0; i < count; ++i) {
        const std::string& first = characters.utf8[i];
        check(first, characters.gbk[i], first.size() == 2);
        // A second character: every one of them comes second once, after a spread of others.
        const size_t j = (i * 7919 + 13) % count;
        const std::string& second = characters.utf8[j];
        check(first + second, characters.gbk[i] + characters.gbk[j], first.size() == 2 && second.size() == 2);
    }
    EXPECT_EQ(wrong, 0);
}

TEST(DecodeNote, LongNotesAcrossTheConversionPieces) {
    // A piece is 64 KiB: with one ASCII byte first, a GBK pair and a UTF-8 character straddle it.
    const std::string gbk = "a" + Repeated("\xD6\xD0", 40000);
    DecodedNote note = Decode(gbk, kGbk);
    EXPECT_EQ(note.Encoding, NoteEncoding::Ansi);
    EXPECT_EQ(note.Fit, NoteFit::Exact);
    const std::string utf8 = "ab" + Repeated("\xE4\xB8\xAD", 30000);
    note = Decode(utf8, kGbk);
    EXPECT_EQ(note.Encoding, NoteEncoding::Utf8);
    EXPECT_EQ(note.Fit, NoteFit::Exact);
    EXPECT_TRUE(note.Text == "ab" + Repeated("\xD6\xD0", 30000));
    EXPECT_TRUE(Encode(note.Text, NoteEncoding::Utf8, kGbk) == utf8);
    const std::string utf16 = std::string("\xFE\xFF\0a", 4) + Repeated("\x4E\x2D", 40000);
    note = Decode(utf16, kGbk);
    EXPECT_EQ(note.Fit, NoteFit::Exact);
    EXPECT_TRUE(note.Text == "a" + Repeated("\xD6\xD0", 40000));
    EXPECT_TRUE(Encode(note.Text, NoteEncoding::Utf16BeMarked, kGbk) == utf16);
}

TEST(EncodeNote, AnAnsiNoteIsTheBoxsOwnTextNotACopy) {
    const std::string text = "\xD6\xD0\xCE\xC4 note";
    const EncodedNote encoded = EncodeNote(text, NoteEncoding::Ansi, kGbk);
    EXPECT_TRUE(encoded.Complete());
    EXPECT_EQ(encoded.Bytes().data(), reinterpret_cast<const unsigned char*>(text.data()));
    EXPECT_EQ(encoded.Bytes().size(), text.size());
}

TEST(EncodeNote, TheBoxsTextInEachEncodingWithItsMark) {
    const std::string text = "a\xD6\xD0\r\n";  // "a中" and CR LF in GBK
    const struct {
        NoteEncoding encoding;
        std::string bytes;
    } cases[] = {
        {NoteEncoding::Utf8, "a\xE4\xB8\xAD\r\n"},
        {NoteEncoding::Utf8Marked, "\xEF\xBB\xBF" "a\xE4\xB8\xAD\r\n"},
        {NoteEncoding::Utf16LeMarked, std::string("\xFF\xFE" "a\0\x2D\x4E\r\0\n\0", 10)},
        {NoteEncoding::Utf16BeMarked, std::string("\xFE\xFF\0a\x4E\x2D\0\r\0\n", 10)},
    };
    for (const auto& c : cases) EXPECT_EQ(Encode(text, c.encoding, kGbk), c.bytes) << static_cast<int>(c.encoding);
    EXPECT_EQ(Encode("", NoteEncoding::Utf16LeMarked, kGbk), "\xFF\xFE");
    EXPECT_EQ(Encode("", NoteEncoding::Utf8, kGbk), "");
}

}  // namespace
}  // namespace note
