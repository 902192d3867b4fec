// A FontSpec turned into the font record, against heights worked out by hand: points × dpi / 72
// rounded to the nearest pixel, at 96 and at 120 dots per inch.
#include "controls/font/FontSpec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace note {
namespace {

FontSpec OfSize(int size) {
    FontSpec s;
    s.Size = size;
    return s;
}

TEST(FontSpecToLogFont, HeightIsThePointSizeRoundedToTheNearestPixel) {
    const struct {
        int size, dpi;
        LONG height;
    } cases[] = {
        {9, 96, -12},   // 12 exactly
        {10, 96, -13},  // 13.33
        {11, 96, -15},  // 14.67: truncating would give 14
        {12, 96, -16},  // 16 exactly
        {20, 96, -27},  // 26.67: truncating would give 26
        {9, 120, -15},  // 15 exactly
        {10, 120, -17}, // 16.67: truncating would give 16
        {11, 120, -18}, // 18.33
        {20, 120, -33}, // 33.33
        {0, 96, 0},     // the system's default height
        {-4, 120, 0},   // a negative size counts as 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(FontSpecToLogFont(OfSize(c.size), c.dpi).lfHeight, c.height) << c.size << " pt at " << c.dpi << " dpi";
}

TEST(FontSpecToLogFont, FlagsAngleAndFaceBecomeTheirFields) {
    FontSpec boldItalic;  // the font dialog's "bold italic 12-point 宋体 in red"
    boldItalic.Bold = 1;
    boldItalic.Italic = 1;
    boldItalic.Size = 12;
    FontSpec italic;
    italic.Italic = 5;  // any non-zero value
    FontSpec lines;
    lines.Underline = 1;
    lines.StrikeOut = 1;
    lines.Angle = 450;
    const std::string face31 = "Arial" + std::string(26, 'x');
    FontSpec longest;
    longest.FaceName = face31;
    FontSpec tooLong;
    tooLong.FaceName = face31 + "x";
    FontSpec gbk31;  // 15 double-byte characters and one byte: 31 bytes
    gbk31.FaceName = std::string("微软雅黑微软雅黑微软雅黑微软雅") + "x";
    ASSERT_EQ(gbk31.FaceName.size(), 31u);
    const struct {
        const char* why;
        FontSpec spec;
        LONG weight;
        BYTE italic, underline, strikeOut;
        LONG angle;
        std::string face;
    } cases[] = {
        {"bold italic 12-point 宋体", boldItalic, 700, 1, 0, 0, 0, "宋体"},
        {"italic alone", italic, 0, 1, 0, 0, 0, "宋体"},
        {"underline, strike-out and an angle", lines, 0, 0, 1, 1, 450, "宋体"},
        {"a 31-byte face is kept", longest, 0, 0, 0, 0, 0, face31},
        {"a 32-byte face gives 宋体", tooLong, 0, 0, 0, 0, 0, "宋体"},
        {"31 bytes of double-byte characters are kept", gbk31, 0, 0, 0, 0, 0, gbk31.FaceName},
    };
    for (const auto& c : cases) {
        const LOGFONTA lf = FontSpecToLogFont(c.spec, 96);
        EXPECT_EQ(lf.lfWeight, c.weight) << c.why;
        EXPECT_EQ(lf.lfItalic, c.italic) << c.why;
        EXPECT_EQ(lf.lfUnderline, c.underline) << c.why;
        EXPECT_EQ(lf.lfStrikeOut, c.strikeOut) << c.why;
        EXPECT_EQ(lf.lfEscapement, c.angle) << c.why;
        EXPECT_EQ(lf.lfOrientation, c.angle) << c.why;
        EXPECT_EQ(std::string(lf.lfFaceName), c.face) << c.why;
        // Everything else stays zero: the width, the character set and the rest.
        EXPECT_EQ(lf.lfWidth, 0) << c.why;
        EXPECT_EQ(lf.lfCharSet, 0) << c.why;
        EXPECT_EQ(lf.lfQuality, 0) << c.why;
        EXPECT_EQ(lf.lfPitchAndFamily, 0) << c.why;
    }
    EXPECT_EQ(FontSpecToLogFont(boldItalic, 96).lfHeight, -16);
}

}  // namespace
}  // namespace note
