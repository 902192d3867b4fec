// Every GDI object a control makes goes again with the control: after paints, setting writes and
// pop-ups, destroying its window and the control brings the count of live objects back to where it
// was. Counted twice: the owners' own count, and every object made through the system's functions
// (tests/support/SystemObjects.h), which also sees an object made outside the owners. Also for
// whole windows of the program, loaded and destroyed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Application.h"
#include "controls/Button.h"
#include "controls/ColorPicker.h"
#include "controls/CommonDlg.h"
#include "controls/EditBox.h"
#include "controls/GroupBox.h"
#include "controls/Label.h"
#include "controls/SuperBtn.h"
#include "controls/palette/PaletteColors.h"
#include "controls/palette/PaletteWindow.h"
#include "tests/controls/drawing/BmpFixture.h"
#include "tests/controls/palette/PaletteDriving.h"
#include "tests/support/HostWindow.h"
#include "tests/support/SystemObjects.h"
#include "win/GdiObject.h"
#include "windows/color/ColorWindow.h"
#include "windows/note/NoteWindow.h"

namespace note {
namespace {

using test::GrowthSince;
using test::HostWindow;
using test::LiveSystemObjects;
using test::SystemObjects;

// Enough rounds that one object lost in each would add 20 to the count, far beyond the slack of 4
// allowed further down.
constexpr int kWrites = 20;
// The button face marker is among the colours, so the writes also switch between a system colour
// and plain ones.
const COLORREF kColors[] = {RGB(255, 0, 0), RGB(0, 0, 255), kSystemButtonFace, RGB(216, 216, 0), RGB(1, 2, 3)};

// The index wraps round, so callers may pass i + 1 or i + 2 without a bounds check: ColorOf(7) is
// entry 2, the button face marker. The index must not be negative.
COLORREF ColorOf(int i) { return kColors[i % (sizeof kColors / sizeof kColors[0])]; }

// RDW_UPDATENOW paints before the call returns, and RDW_ALLCHILDREN takes the children along.
// Frame and background are included so that each part of the painting code gets a chance to make
// objects.
void Repaint(HWND hwnd) {
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    HostWindow::Pump();
}

Bytes TestFont(int height) { return MakeStoredFont(height, FW_BOLD, DEFAULT_CHARSET, "Arial"); }
Bytes Picture() { return test::MakeBmp(4, 4, 24, std::vector<uint32_t>(16, RGB(10, 200, 30))); }

// One row of the table below. The function in use casts the control down without a check, so it
// must stand beside the make function of the same class.
struct Kind {
    const char* name;
    std::function<std::unique_ptr<Control>(const ControlPlace&)> make;
    std::function<void(Control&)> use;  // paints and setting writes
};

// The font and the colour are set from the start, so the first count taken during the control's
// life already includes what they need.
std::unique_ptr<Control> MakeEditBox(const ControlPlace& place) {
    EditBoxSettings s;
    s.MultiLine = true;
    s.Content = "第一行\r\nline two";
    s.Font = TestFont(-14);
    s.BackColor = RGB(216, 216, 0);
    return EditBox::Create(place, s);
}

void UseEditBox(Control& control) {
    auto& box = static_cast<EditBox&>(control);
    for (int i = 0; i < kWrites; ++i) {
        FontSpec fontSpec;
        // Sizes run from 8 to 12 and differ from one round to the next, so each write asks for a
        // font other than the current one.
        fontSpec.Size = 8 + i % 5;
        fontSpec.Bold = i % 2;
        fontSpec.FaceName = i % 3 ? "宋体" : "Arial";
        box.SetFont(fontSpec);
        box.SetBackColor(ColorOf(i));
        // Neighbouring entries of the colour table differ, so the text colour is not the back
        // colour of the same round.
        box.SetTextColor(ColorOf(i + 1));
        Repaint(box.Handle());
    }
}

// Everything a label makes while it paints: its font, the decoded picture, the gradient frame.
LabelSettings DrawingLabel(int variant) {
    LabelSettings s;
    s.Caption = " Vantrel 的便签";
    s.Font = TestFont(-10 - variant % 4);
    s.BackColor = ColorOf(variant);
    s.TextEffect = static_cast<TextEffect>(variant % 4);
    s.Border = ControlBorder::GradientFrame;
    s.FrameColors = {ColorOf(variant), ColorOf(variant + 1), ColorOf(variant + 2)};
    if (variant % 2) {
        s.Picture = Picture();
        s.PictureMode = static_cast<PicturePlacement>(variant % 3);
    } else {
        s.GradientMode = static_cast<GradientMode>(1 + variant % 8);
        s.GradientColors = {ColorOf(variant + 1), ColorOf(variant + 2), ColorOf(variant + 3)};
    }
    return s;
}

std::unique_ptr<Control> MakeLabel(const ControlPlace& place) { return Label::Create(place, DrawingLabel(1)); }

// Its one write, then labels of every other drawing made and destroyed beside it.
void UseLabel(Control& control) {
    auto& label = static_cast<Label&>(control);
    ControlPlace place{GetParent(label.Handle()), {10, 70, 170, 126}, 6, WS_VISIBLE};
    for (int i = 0; i < kWrites; ++i) {
        label.SetBackColor(ColorOf(i));
        Repaint(label.Handle());
        std::unique_ptr<Label> other = Label::Create(place, DrawingLabel(i));
        Repaint(other->Handle());
    }
}

std::unique_ptr<Control> MakeSuperBtn(const ControlPlace& place) {
    SuperBtnSettings s;
    s.Caption = "字";
    s.Font = TestFont(-12);
    s.NormalBackColor = RGB(121, 121, 0);
    s.HotBackColor = RGB(200, 200, 0);
    s.NormalImage.Data = Picture();
    s.HotImage.Data = Picture();
    s.TooltipText = "tip";
    return SuperBtn::Create(place, s);
}

void UseSuperBtn(Control& control) {
    HWND hwnd = control.Handle();
    for (int i = 0; i < kWrites; ++i) {
        // Hot under the mouse, then cold again when it leaves; focused and not; disabled and back.
        SendMessageA(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
        Repaint(hwnd);
        // The leave message is sent by hand, because the real cursor is not over the button and
        // the system has no reason to report it leaving.
        SendMessageA(hwnd, WM_MOUSELEAVE, 0, 0);
        SetFocus(i % 2 ? hwnd : nullptr);
        // Rounds 0, 3, 6 and so on disable the button. With focus alternating every second round,
        // the mixed states repeat after six rounds.
        EnableWindow(hwnd, i % 3 != 0);
        Repaint(hwnd);
    }
    // Round 19 already ends enabled, but a different number of rounds might not: after 19 rounds
    // the last index would be 18, which disables.
    EnableWindow(hwnd, TRUE);
}

std::unique_ptr<Control> MakeColorPicker(const ControlPlace& place) {
    return ColorPicker::Create(place, {RGB(216, 216, 0), false});
}

void UseColorPicker(Control& control) {
    auto& picker = static_cast<ColorPicker&>(control);
    for (int i = 0; i < kWrites; ++i) {
        // Opened the way a click opens it; ended by Esc, a click on a cell, or the loss of activation.
        SendMessageA(picker.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        HostWindow::Pump();
        HWND palette = picker.PaletteHandle();
        ASSERT_NE(palette, nullptr) << "round " << i;
        Repaint(palette);
        switch (i % 3) {
        case 0: SendMessageA(palette, WM_KEYDOWN, VK_ESCAPE, 0); break;
        case 1: test::ClickPaletteCell(palette, 12); break;
        default: SendMessageA(palette, WM_ACTIVATEAPP, FALSE, 0); break;
        }
        HostWindow::Pump();
        ASSERT_FALSE(IsWindow(palette)) << "round " << i << ": the palette stays open";
        Repaint(picker.Handle());
    }
}

std::unique_ptr<Control> MakeCommonDlg(const ControlPlace& place) {
    CommonDlgSettings s;
    s.DialogType = DialogType::Font;
    s.FaceName = "宋体";
    s.Size = 9;
    return CommonDlg::Create(place, s);
}

void UseCommonDlg(Control& control) {
    auto& dialog = static_cast<CommonDlg&>(control);
    for (int i = 0; i < kWrites; ++i) dialog.SetDialogType(static_cast<DialogType>(i % 4));
    dialog.SetDialogType(static_cast<DialogType>(1));
    EXPECT_FALSE(dialog.Open()) << "a type other than the font dialog shows nothing";
}

std::unique_ptr<Control> MakeButton(const ControlPlace& place) {
    ButtonSettings s;
    s.Caption = "修改";
    s.Font = TestFont(-12);
    s.Picture = Picture();
    return Button::Create(place, s);
}

// BM_SETSTATE draws the button pressed without clicking it. Odd rounds show it focused and
// pressed, even rounds neither.
void UseButton(Control& control) {
    for (int i = 0; i < kWrites; ++i) {
        SetFocus(i % 2 ? control.Handle() : nullptr);
        SendMessageA(control.Handle(), BM_SETSTATE, i % 2, 0);
        Repaint(control.Handle());
    }
}

std::unique_ptr<Control> MakeGroupBox(const ControlPlace& place) {
    GroupBoxSettings s;
    s.Caption = "背景颜色";
    s.Font = TestFont(-12);
    return GroupBox::Create(place, s);
}

void UseGroupBox(Control& control) {
    for (int i = 0; i < kWrites; ++i) Repaint(control.Handle());
}

class HandleLeak : public testing::Test {
protected:
    // Real mouse moves would reach a palette that holds the capture: keep the cursor away.
    void SetUp() override { SetCursorPos(1000, 740); }
    HostWindow host_{100, 100, 300, 200};
};

TEST_F(HandleLeak, EveryControlKindLeavesNoObjectBehind) {
    const Kind kinds[] = {
        {"EditBox", MakeEditBox, UseEditBox},          {"Label", MakeLabel, UseLabel},
        {"SuperBtn", MakeSuperBtn, UseSuperBtn},       {"ColorPicker", MakeColorPicker, UseColorPicker},
        {"CommonDlg", MakeCommonDlg, UseCommonDlg},    {"Button", MakeButton, UseButton},
        {"GroupBox", MakeGroupBox, UseGroupBox},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // Both baselines are taken anew for each kind, so a leak in one control is reported under
        // its own name and does not spoil the rows after it.
        const long baseline = HandleCount::Live();
        const SystemObjects rawBaseline = LiveSystemObjects();
        ControlPlace place{host_.Handle(), {10, 10, 170, 66}, 5, WS_VISIBLE | WS_TABSTOP};
        std::unique_ptr<Control> control = kind.make(place);
        ASSERT_TRUE(control);
        // The first paint comes before the second count, so objects made only on painting belong
        // to the starting level and not to the growth.
        Repaint(host_.Handle());
        const long made = HandleCount::Live();
        const SystemObjects rawMade = LiveSystemObjects();
        kind.use(*control);
        // Writes replace what they make: the count during a life does not grow with the writes.
        Repaint(control->Handle());
        // The slack of 4 leaves room for a few objects the control may hold in one state and not
        // in another. A leak of one per round would show as 20.
        EXPECT_LE(HandleCount::Live(), made + 4) << "after " << kWrites << " rounds of writes";
        EXPECT_LE(LiveSystemObjects().Total(), rawMade.Total() + 4)
            << "after " << kWrites << " rounds of writes: " << GrowthSince(rawMade);
        // The window goes first and the control object after it, with messages pumped after each
        // step, so cleanup tied to either of them is finished before the exact comparison.
        DestroyWindow(control->Handle());
        HostWindow::Pump();
        control.reset();
        HostWindow::Pump();
        EXPECT_EQ(HandleCount::Live(), baseline);
        // GrowthSince gives an empty text when nothing has grown; otherwise the failure names the
        // sorts of object left over.
        EXPECT_EQ(GrowthSince(rawBaseline), "") << "objects made through the system and not freed";
    }
}

TEST_F(HandleLeak, APickerDestroyedWithItsPaletteOpenLeavesNothingOnceThePaletteEnds) {
    const long baseline = HandleCount::Live();
    const SystemObjects rawBaseline = LiveSystemObjects();
    ControlPlace place{host_.Handle(), {10, 10, 170, 32}, 5, WS_VISIBLE};
    std::unique_ptr<Control> picker = MakeColorPicker(place);
    ASSERT_TRUE(picker);
    SendMessageA(picker->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    HostWindow::Pump();
    // The palette's handle must be fetched now, as the picker that knows it is gone a few lines
    // further down.
    HWND palette = static_cast<ColorPicker&>(*picker).PaletteHandle();
    ASSERT_NE(palette, nullptr);
    DestroyWindow(picker->Handle());
    picker.reset();
    HostWindow::Pump();
    // The palette belongs to the top-level window and stays up; the program's deactivation ends it.
    SendMessageA(palette, WM_ACTIVATEAPP, FALSE, 0);
    HostWindow::Pump();
    // An open palette would still hold its own objects, so the counts mean something only once it
    // is gone.
    ASSERT_FALSE(IsWindow(palette));
    EXPECT_EQ(HandleCount::Live(), baseline);
    EXPECT_EQ(GrowthSince(rawBaseline), "");
}

// A program window without the note file handlers, so the test reads and writes no note.
bool PumpUntil(const std::function<bool()>& condition) {
    for (int i = 0; i < 2000 && !condition(); ++i) {
        HostWindow::Pump();
        if (!condition()) Sleep(1);
    }
    return condition();
}

TEST(HandleLeakWindows, TheNoteAndTheColorWindowLoadedUsedAndDestroyedLeaveNoObjectBehind) {
    const long baseline = HandleCount::Live();
    const SystemObjects rawBaseline = LiveSystemObjects();
    {
        // The windows without their handlers: the note file is not this test's matter.
        Application app({NoteWindowDescription(nullptr), ColorWindowDescription(nullptr)});
        app.StartUp();
        ASSERT_TRUE(app.LoadWindow(kNoteWindow));
        ASSERT_TRUE(app.LoadWindow(kColorWindow));
        EXPECT_GT(HandleCount::Live(), baseline) << "the windows' controls hold fonts and brushes";
        for (int i = 0; i < kWrites; ++i) {
            app.ControlOf<EditBox>(kNoteWindow, kNoteText).SetBackColor(ColorOf(i));
            app.ControlOf<Label>(kNoteWindow, kNotePaper).SetBackColor(ColorOf(i));
            Repaint(app.WindowHandle(kNoteWindow));
            Repaint(app.WindowHandle(kColorWindow));
        }
        app.RequestDestroy(kColorWindow);
        app.RequestDestroy(kNoteWindow);
        ASSERT_TRUE(PumpUntil([&] { return !app.WindowHandle(kNoteWindow) && !app.WindowHandle(kColorWindow); }));
    }
    HostWindow::Pump();
    EXPECT_EQ(HandleCount::Live(), baseline);
    EXPECT_EQ(GrowthSince(rawBaseline), "");
}

// The count sees objects made and freed by any code of this executable, owners or not.
TEST(SystemObjectCount, SeesRawMakingAndFreeing) {
    const SystemObjects before = LiveSystemObjects();
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
    // The text lists the kinds in a fixed order and leaves out those that have not grown, so these
    // four entries also say that nothing else was counted.
    EXPECT_EQ(GrowthSince(before), "+1 brushes, +1 bitmaps, +1 memory DCs, +1 window DCs");
    // The bitmap was not selected into the memory DC, so it can be deleted before it.
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    // A partial release leaves just the brush, which shows that each freed object is taken off its
    // own kind's count.
    EXPECT_EQ(GrowthSince(before), "+1 brushes");
    DeleteObject(brush);
    EXPECT_EQ(GrowthSince(before), "");
}

}  // namespace
}  // namespace note
