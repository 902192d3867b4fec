// The face name of a font record under each rule, for names that fit and names that do not.
// lfFaceName holds 31 bytes and the terminating zero; 体 is the GBK pair 0xCC 0xE5.
#include "controls/font/LogFont.h"

#include <gtest/gtest.h>

#include <string>

namespace note {
namespace {

// Repeats a whole string, since the fill constructor of std::string repeats a single char and 体
// takes two.
std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// The rules differ only for names over 31 bytes. For 30 bytes and 体, 32 in all, the first rule
// keeps 31 and so half of the pair, the second drops the split pair and keeps 30, and the third
// gives up the name for 宋体.
TEST(MakeLogFont, EachRuleFitsTheFaceNameItsOwnWay) {
    const std::string a31(31, 'a');
    const std::string b30(30, 'b');
    // 30 bytes, which leaves room for one more: a single byte fits, another pair would be split.
    const std::string ti15 = Repeated("体", 15);
    const struct {
        const char* why;
        std::string face;
        std::string cut31, cutAtCharacter, wholeOrSongTi;
    } cases[] = {
        {"empty stays empty", "", "", "", ""},
        {"a short name is kept", "Arial", "Arial", "Arial", "Arial"},
        {"31 bytes are kept", a31, a31, a31, a31},
        {"15 double-byte characters and a byte are kept", ti15 + "x", ti15 + "x", ti15 + "x", ti15 + "x"},
        {"32 single bytes", a31 + "a", a31, a31, "宋体"},
        {"30 bytes and a double-byte character", b30 + "体", b30 + "\xCC", b30, "宋体"},
        {"16 double-byte characters", ti15 + "体", ti15 + "\xCC", ti15, "宋体"},
    };
    for (const auto& c : cases) {
        const LogFontFields fields;
        // The comparison reads the array up to its zero, so a 31-byte result also needs the
        // terminator in the last place.
        EXPECT_EQ(MakeLogFont(fields, c.face, FaceNameRule::CutAt31Bytes).lfFaceName, c.cut31) << c.why;
        EXPECT_EQ(MakeLogFont(fields, c.face, FaceNameRule::CutAtCharacter).lfFaceName, c.cutAtCharacter) << c.why;
        EXPECT_EQ(MakeLogFont(fields, c.face, FaceNameRule::WholeOrSongTi).lfFaceName, c.wholeOrSongTi) << c.why;
    }
}

TEST(MakeLogFont, FieldsGoWhereTheyBelongAndTheRestStaysZero) {
    LogFontFields fields;
    fields.Height = -14;
    fields.Weight = FW_BOLD;
    // Tenths of a degree, so 90 degrees; this one value must reach both lfEscapement and
    // lfOrientation.
    fields.Angle = 900;
    // StrikeOut stays unset, so mixing it up with Underline would fail the checks below.
    fields.Italic = fields.Underline = true;
    fields.CharSet = GB2312_CHARSET;
    const LOGFONTA lf = MakeLogFont(fields, "Arial", FaceNameRule::CutAt31Bytes);
    EXPECT_EQ(lf.lfHeight, -14);
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_EQ(lf.lfEscapement, 900);
    EXPECT_EQ(lf.lfOrientation, 900);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfStrikeOut, 0);
    EXPECT_EQ(lf.lfCharSet, 134);
    EXPECT_EQ(lf.lfOutPrecision, 0);
    EXPECT_EQ(lf.lfClipPrecision, 0);
    EXPECT_EQ(lf.lfQuality, 0);
    EXPECT_EQ(lf.lfPitchAndFamily, 0);
}

}  // namespace
}  // namespace note
