/*
 * Checks that BMP bytes decode to the right pixels, that unreadable files are refused, and that an
 * image can be drawn with some pixels left transparent. The files come from MakeBmp, which takes
 * its rows top first, so the expected pixels stand in the same order whichever way a file stores
 * them. The drawing test chains the steps: an image gives a mask, the two give a colour and a mask
 * bitmap, and two blits combine those on a canvas that is read back.
 */
#include "controls/drawing/Bmp.h"

#include <gtest/gtest.h>

#include "tests/controls/ScreenGrab.h"
#include "tests/controls/drawing/BmpFixture.h"

namespace note {
namespace {

using test::MakeBmp;

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);
constexpr COLORREF kGrey = RGB(10, 20, 30), kWhite = RGB(255, 255, 255);

TEST(DecodeBmp, ReadsEveryDepthInBothRowOrders) {
    // 3 x 2 pixels: odd widths make every depth pad its rows.
    const std::vector<uint32_t> direct = {kRed, kGreen, kBlue, kGrey, kWhite, kRed};
    // The first row 0, 1, 1 is stored as 0x60 at 1 bit and as 0x01 0x10 at 4 bits: the leftmost
    // pixel sits in the high bits, and reading from the low end would give another row.
    const std::vector<uint32_t> indexed = {0, 1, 1, 1, 0, 0};
    const std::vector<COLORREF> expectedIndexed = {kGrey, kBlue, kBlue, kBlue, kGrey, kGrey};
    const std::vector<COLORREF> palette = {kGrey, kBlue};
    const std::vector<COLORREF> expectedDirect(direct.begin(), direct.end());
    struct Case {
        const char* why;
        Bytes file;
        const std::vector<COLORREF>& expected;
    };
    const Case cases[] = {
        {"24 bits, bottom-up", MakeBmp(3, 2, 24, direct), expectedDirect},
        {"24 bits, top-down", MakeBmp(3, 2, 24, direct, {}, true), expectedDirect},
        {"32 bits", MakeBmp(3, 2, 32, direct), expectedDirect},
        {"8 bits with a palette", MakeBmp(3, 2, 8, indexed, palette), expectedIndexed},
        {"4 bits with a palette", MakeBmp(3, 2, 4, indexed, palette), expectedIndexed},
        {"1 bit with a palette", MakeBmp(3, 2, 1, indexed, palette), expectedIndexed},
    };
    for (const Case& c : cases) {
        std::optional<DecodedImage> image = DecodeBmp(c.file);
        // Stops the test on a refused file, since the lines below look inside the optional.
        ASSERT_TRUE(image) << c.why;
        EXPECT_EQ(image->Width, 3) << c.why;
        EXPECT_EQ(image->Height, 2) << c.why;
        EXPECT_EQ(image->Pixels, c.expected) << c.why;
    }
}

TEST(DecodeBmp, RefusesWhatItCannotRead) {
    const std::vector<uint32_t> pixels = {kRed, kGreen, kBlue, kGrey};
    Bytes truncated = MakeBmp(2, 2, 24, pixels);
    // The byte cut off is mere padding: each 6-byte row is stored as 8, so the file goes from 70
    // to 69 bytes with its pixels complete, and it must still be refused.
    truncated.resize(truncated.size() - 1);
    Bytes compressed = MakeBmp(2, 2, 24, pixels);
    // Byte 30 is the low byte of the compression field, 16 bytes into the info header that starts
    // at 14.
    compressed[30] = BI_RLE8;
    Bytes notBmp = MakeBmp(2, 2, 24, pixels);
    notBmp[0] = 'P';
    Bytes sixteen = MakeBmp(2, 2, 24, pixels);
    sixteen[28] = 16;
    Bytes badIndex = MakeBmp(2, 1, 8, {0, 5}, {kRed, kGreen});  // index 5 of a two-colour palette
    const Bytes cases[] = {Bytes{}, Bytes{'B', 'M'}, truncated, compressed, notBmp, sixteen, badIndex};
    for (const Bytes& file : cases) EXPECT_FALSE(DecodeBmp(file)) << file.size() << " bytes";
}

TEST(TransparencyMask, MarksTheKeyColorOrTheTopLeftPixel) {
    DecodedImage image{2, 2, {kWhite, kRed, kRed, kWhite}};
    // 0xFF000000 is no RGB value; it asks for the top-left pixel, here white, as the key.
    EXPECT_EQ(TransparencyMask(image, 0xFF000000), (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(TransparencyMask(image, kRed), (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(TransparencyMask(image, kBlue), (std::vector<bool>{false, false, false, false}));
}

TEST(MaskedBitmaps, DrawOnlyTheOpaquePixels) {
    DecodedImage image{3, 1, {kWhite, kRed, kBlue}};
    const std::vector<bool> mask = TransparencyMask(image, kWhite);
    Bitmap color = MakeColorBitmap(image, &mask);
    Bitmap maskBitmap = MakeMaskBitmap(3, 1, mask);
    ASSERT_TRUE(color && maskBitmap);
    test::MemoryCanvas canvas(3, 1, kGreen);
    HDC source = CreateCompatibleDC(canvas.Dc());
    HGDIOBJ old = SelectObject(source, maskBitmap.Get());
    // In a blit from a monochrome bitmap, 0 bits take the text colour and 1 bits the background
    // colour. With black and white, SRCAND blackens the pixels to be drawn and keeps the others;
    // SRCPAINT then ORs the colours in. Pixel 0 stays green only if the colour bitmap is black
    // there, as white OR green would be white.
    SetTextColor(canvas.Dc(), RGB(0, 0, 0));
    SetBkColor(canvas.Dc(), kWhite);
    BitBlt(canvas.Dc(), 0, 0, 3, 1, source, 0, 0, SRCAND);
    SelectObject(source, color.Get());
    BitBlt(canvas.Dc(), 0, 0, 3, 1, source, 0, 0, SRCPAINT);
    SelectObject(source, old);
    DeleteDC(source);
    EXPECT_EQ(canvas.At(0, 0), kGreen) << "the transparent pixel leaves what was below";
    EXPECT_EQ(canvas.At(1, 0), kRed);
    EXPECT_EQ(canvas.At(2, 0), kBlue);
}

}  // namespace
}  // namespace note
