// The font chooser's holder: the record it starts the dialog from, what it takes back, and the
// dialog itself, driven from a second thread as a person would drive it.
#include "controls/CommonDlg.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

#include "controls/font/FontSpec.h"
#include "controls/font/LogFont.h"
#include "tests/support/HostWindow.h"

namespace note {
namespace {

using test::HostWindow;

constexpr int kFaceCombo = 0x470;
constexpr int kSizeCombo = 0x472;

LOGFONTA Zero() {
    LOGFONTA lf;
    std::memset(&lf, 0, sizeof lf);
    return lf;
}

TEST(FontDialogStart, FirstUseIsAnAllZeroRecord) {
    LOGFONTA lf = FontDialogStart(CommonDlgSettings{}, 96);
    LOGFONTA zero = Zero();
    EXPECT_EQ(std::memcmp(&lf, &zero, sizeof lf), 0) << "empty face, height 0, every other field 0";
}

TEST(FontDialogStart, FillsOnlyWhatTheSettingsSay) {
    CommonDlgSettings s;
    s.Bold = true;
    s.Underline = true;
    s.FaceName = "宋体";
    s.Size = 9;
    LOGFONTA lf = FontDialogStart(s, 96);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfStrikeOut, 0);
    EXPECT_EQ(lf.lfHeight, -12);
    EXPECT_STREQ(lf.lfFaceName, "宋体");
    EXPECT_EQ(lf.lfCharSet, 0) << "the charset is left for the dialog to choose";
    EXPECT_EQ(FontDialogStart(s, 120).lfHeight, -15) << "the resolution is the one handed in";
}

TEST(TakeFontChoice, ReadsBackWholePointsAndFlags) {
    struct Case {
        const char* why;
        LONG height, weight;
        BYTE italic, strike, underline;
        int size;
        bool bold;
    };
    const Case cases[] = {
        {"9 points come back as 9", -12, 700, 0, 0, 0, 9, true},
        {"10.5 points (height 14) round to 11", 14, 400, 1, 0, 0, 11, false},
        {"semi-bold is not bold", -16, 600, 0, 1, 0, 12, false},
        {"heavier than bold is bold", -16, 900, 0, 0, 1, 12, true},
        {"height 0 is size 0", 0, 0, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        LOGFONTA lf = Zero();
        lf.lfHeight = c.height;
        lf.lfWeight = c.weight;
        lf.lfItalic = c.italic;
        lf.lfStrikeOut = c.strike;
        lf.lfUnderline = c.underline;
        std::strcpy(lf.lfFaceName, "黑体");
        CommonDlgSettings s;
        TakeFontChoice(lf, RGB(1, 2, 3), 96, s);
        EXPECT_EQ(s.Size, c.size) << c.why;
        EXPECT_EQ(s.Bold, c.bold) << c.why;
        EXPECT_EQ(s.Italic, c.italic != 0) << c.why;
        EXPECT_EQ(s.StrikeOut, c.strike != 0) << c.why;
        EXPECT_EQ(s.Underline, c.underline != 0) << c.why;
        EXPECT_EQ(s.FaceName, "黑体") << c.why;
        EXPECT_EQ(s.Color, RGB(1, 2, 3)) << c.why;
    }
}

TEST(TakeFontChoice, RoundTripOfAStartRecordKeepsTheSettings) {
    CommonDlgSettings s;
    s.Italic = s.StrikeOut = true;
    s.FaceName = "DejaVu Sans";
    s.Size = 9;
    s.Color = RGB(255, 0, 0);
    CommonDlgSettings back;
    TakeFontChoice(FontDialogStart(s, 96), s.Color, 96, back);
    EXPECT_EQ(back.Size, 9);
    EXPECT_EQ(back.FaceName, "DejaVu Sans");
    EXPECT_TRUE(back.Italic && back.StrikeOut && !back.Bold && !back.Underline);
}

TEST(CopyFaceName, KeepsAtMost31BytesAndNeverHalfACharacter) {
    char face[LF_FACESIZE];
    CopyFaceName(std::string(40, 'a'), face);
    EXPECT_EQ(std::string(face), std::string(31, 'a'));
    // 30 single bytes and then a double-byte character: the character does not fit whole.
    CopyFaceName(std::string(30, 'b') + "体", face);
    EXPECT_EQ(std::string(face), std::string(30, 'b'));
    CopyFaceName(std::string(29, 'c') + "体", face);
    EXPECT_EQ(std::string(face), std::string(29, 'c') + "体");
}

class CommonDlgTest : public testing::Test {
protected:
    std::unique_ptr<CommonDlg> Make(const CommonDlgSettings& s = {}) {
        ControlPlace place{host_.Handle(), {10, 10, 34, 34}, 1, 0};
        return CommonDlg::Create(place, s);
    }
    HostWindow host_{100, 100, 200, 100};
};

TEST_F(CommonDlgTest, IsAHiddenDisabledChildAndClampsItsSettings) {
    CommonDlgSettings s;
    s.DialogType = static_cast<DialogType>(9);  // only a cast names a number out of range
    s.Size = -4;
    auto dlg = Make(s);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(GetParent(dlg->Handle()), host_.Handle());
    EXPECT_FALSE(IsWindowVisible(dlg->Handle()));
    EXPECT_FALSE(IsWindowEnabled(dlg->Handle()));
    EXPECT_FALSE(dlg->RaisesEvents());
    EXPECT_EQ(static_cast<int>(dlg->DialogType()), 3) << "clamped at creation too";
    EXPECT_EQ(dlg->Size(), 0);
    dlg->SetDialogType(static_cast<DialogType>(-1));
    EXPECT_EQ(static_cast<int>(dlg->DialogType()), 0);
    dlg->SetDialogType(DialogType::Font);
    EXPECT_EQ(dlg->DialogType(), DialogType::Font);
    s.Size = 72;
    EXPECT_EQ(Make(s)->Size(), 72) << "a size in range is kept";
}

// What a second thread saw of the font dialog of the test's thread, and how it ended it.
struct DialogSeen {
    HWND dialog = nullptr;
    HWND owner = nullptr;
    std::string face, size;
};

BOOL CALLBACK TakeVisibleDialog(HWND hwnd, LPARAM out) {
    char name[16];
    if (GetClassNameA(hwnd, name, sizeof name) && lstrcmpA(name, "#32770") == 0 && IsWindowVisible(hwnd)) {
        *reinterpret_cast<HWND*>(out) = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND FindDialogOf(DWORD thread) {
    HWND found = nullptr;
    EnumThreadWindows(thread, TakeVisibleDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::string ItemText(HWND dialog, int id) {
    char text[64] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// Waits for the dialog, reads its starting state, lets `act` change it, then posts OK or Cancel.
std::thread DriveDialog(DWORD thread, DialogSeen& seen, bool confirm, std::function<void(HWND)> act = nullptr) {
    return std::thread([thread, &seen, confirm, act] {
        HWND dialog = nullptr;
        for (int i = 0; i < 500 && !dialog; ++i) {
            dialog = FindDialogOf(thread);
            if (!dialog) Sleep(10);
        }
        if (!dialog) return;  // Open returns on its own only if the dialog failed; the test says so
        // The dialog fills its lists once it is up; the test judges what it then shows.
        auto count = [dialog](int id) { return SendMessageA(GetDlgItem(dialog, id), CB_GETCOUNT, 0, 0); };
        for (int i = 0; i < 500 && (count(kFaceCombo) <= 0 || count(kSizeCombo) <= 0); ++i) Sleep(10);
        seen.dialog = dialog;
        seen.owner = GetWindow(dialog, GW_OWNER);
        seen.face = ItemText(dialog, kFaceCombo);
        seen.size = ItemText(dialog, kSizeCombo);
        if (act) act(dialog);
        PostMessageA(dialog, WM_COMMAND, confirm ? IDOK : IDCANCEL, 0);
    });
}

void SelectSize(HWND dialog, const char* size) {
    HWND combo = GetDlgItem(dialog, kSizeCombo);
    SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(size));
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(kSizeCombo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    Sleep(100);
}

TEST_F(CommonDlgTest, OkTakesTheChoiceBackAndTheActiveWindowOwnsTheDialog) {
    CommonDlgSettings s;
    s.DialogType = DialogType::Font;
    s.FaceName = "DejaVu Sans";  // a face the test machine has: the dialog falls back to its first face otherwise
    s.Size = 9;
    s.Color = RGB(255, 0, 0);
    auto dlg = Make(s);
    SetActiveWindow(host_.Handle());
    ASSERT_EQ(GetActiveWindow(), host_.Handle());
    DialogSeen seen;
    std::thread driver = DriveDialog(GetCurrentThreadId(), seen, true, [](HWND d) { SelectSize(d, "12"); });
    bool confirmed = dlg->Open();
    driver.join();
    ASSERT_NE(seen.dialog, nullptr) << "the font dialog did not show";
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(seen.owner, host_.Handle());
    EXPECT_EQ(seen.face, "DejaVu Sans") << "the dialog starts from the settings";
    EXPECT_EQ(seen.size, "9");
    EXPECT_EQ(dlg->Size(), 12);
    EXPECT_FALSE(dlg->FaceName().empty());
    EXPECT_EQ(dlg->Color(), RGB(255, 0, 0)) << "an untouched colour comes back as it went in";
}

TEST_F(CommonDlgTest, CancelChangesNothing) {
    CommonDlgSettings s;
    s.DialogType = DialogType::Font;
    s.FaceName = "DejaVu Sans";
    s.Size = 9;
    s.Italic = true;
    s.Color = RGB(0, 0, 255);
    auto dlg = Make(s);
    SetActiveWindow(host_.Handle());
    DialogSeen seen;
    std::thread driver = DriveDialog(GetCurrentThreadId(), seen, false, [](HWND d) { SelectSize(d, "20"); });
    bool confirmed = dlg->Open();
    driver.join();
    ASSERT_NE(seen.dialog, nullptr);
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(dlg->Size(), 9);
    EXPECT_EQ(dlg->FaceName(), "DejaVu Sans");
    EXPECT_TRUE(dlg->Italic());
    EXPECT_EQ(dlg->Color(), RGB(0, 0, 255));
}

TEST_F(CommonDlgTest, OtherDialogTypesShowNothing) {
    auto dlg = Make();
    for (int type : {0, 1, 3}) {
        dlg->SetDialogType(static_cast<DialogType>(type));
        EXPECT_FALSE(dlg->Open()) << type;
        EXPECT_EQ(FindDialogOf(GetCurrentThreadId()), nullptr) << type;
    }
}

}  // namespace
}  // namespace note
