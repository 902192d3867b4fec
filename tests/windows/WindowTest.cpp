// The behaviour every window shares, on small descriptions of the tests' own.
#include "windows/Window.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/HostWindow.h"

namespace note {
namespace {

TEST(Placement, CentresWithTruncatingDivision) {
    struct Case {
        int screen, size, origin;
    };
    const Case cases[] = {{1024, 217, 403}, {768, 192, 288}, {1024, 380, 322}, {768, 250, 259}, {200, 217, -8}};
    for (const Case& c : cases) EXPECT_EQ(CenteredOrigin(c.screen, c.size), c.origin) << c.screen << " " << c.size;
}

TEST(WindowStyle, FollowsTheFrameSettings) {
    WindowSettings none;
    none.Border = BorderStyle::None;
    WindowSettings fixed;
    fixed.Border = BorderStyle::Fixed;
    WindowSettings boxes = fixed;
    boxes.MinButton = boxes.MaxButton = true;
    EXPECT_EQ(WindowStyle(none), static_cast<DWORD>(WS_POPUP | WS_CLIPCHILDREN)) << "no frame, title or system menu";
    EXPECT_EQ(WindowStyle(fixed), static_cast<DWORD>(WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN)) << "no sizing border";
    EXPECT_EQ(WindowStyle(boxes) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX), static_cast<DWORD>(WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
}

// Records what a window raises and asks; closes as the program would.
class RecordingHost : public WindowHost {
public:
    std::optional<bool> Dispatch(HWND, HWND, Event event, const EventBinding*) override {
        events.push_back(event);
        return std::nullopt;
    }
    void OnCloseRequest(HWND) override { ++closeRequests; }
    void OnDestroyRequest(HWND) override {}
    void OnDestroyed(HWND) override {}
    std::vector<Event> events;
    int closeRequests = 0;
};

ControlDescription Text(const std::string& name, bool visible, bool tabStop, bool enabled, bool multi = true) {
    EditBoxSettings s;
    s.MultiLine = multi;
    return {name, "", 10, 10, 100, 40, visible, tabStop, enabled, s};
}

class WindowTest : public testing::Test {
protected:
    std::unique_ptr<Window> Make(std::vector<ControlDescription> controls, bool escCloses = true) {
        WindowDescription d;
        d.Name = "W";
        d.Settings.Border = BorderStyle::None;
        d.Settings.Width = 300;
        d.Settings.Height = 200;
        d.Settings.EscCloses = escCloses;
        d.Settings.DragAnywhere = true;
        d.Controls = std::move(controls);
        auto w = Window::Create(d, nullptr, host_);
        if (w) {
            w->Show();
            test::HostWindow::Pump();
        }
        return w;
    }
    MSG Key(HWND to, UINT vk) { return MSG{to, WM_KEYDOWN, vk, 0, 0, {0, 0}}; }
    void SetShift(bool down) {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_SHIFT] = down ? 0x80 : 0;
        SetKeyboardState(keys);
    }
    RecordingHost host_;
};

TEST_F(WindowTest, TabCycleIsVisibleEnabledTabStopsFromTheLastRowUp) {
    auto w = Make({Text("a", true, true, true), Text("hidden", false, true, true), Text("off", true, true, false),
                   Text("notab", true, false, true), Text("b", true, true, true), Text("c", true, true, true)});
    ASSERT_TRUE(w);
    std::vector<Control*> cycle = w->TabCycle();
    EXPECT_EQ(cycle, (std::vector<Control*>{w->FindControl("c"), w->FindControl("b"), w->FindControl("a")}));
}

TEST_F(WindowTest, TheFirstRowIsOnTopAndControlsAreShownWhenAllExist) {
    auto w = Make({Text("top", true, true, true), Text("middle", true, true, true), Text("hidden", false, true, true)});
    ASSERT_TRUE(w);
    HWND first = GetWindow(w->Handle(), GW_CHILD);
    EXPECT_EQ(first, w->FindControl("top")->Handle());
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), w->FindControl("middle")->Handle());
    EXPECT_FALSE(IsWindowVisible(w->FindControl("hidden")->Handle()));
}

TEST_F(WindowTest, ActivationFocusesTheFirstOfTheCycleThenTheRememberedControl) {
    auto w = Make({Text("a", true, true, true), Text("b", true, true, true)});
    ASSERT_TRUE(w);
    SetActiveWindow(w->Handle());
    SetFocus(w->Handle());
    EXPECT_EQ(GetFocus(), w->FindControl("b")->Handle()) << "first of the cycle is the last row";
    SetFocus(w->FindControl("a")->Handle());
    SendMessageA(w->Handle(), WM_ACTIVATE, WA_INACTIVE, 0);
    SetFocus(w->Handle());
    EXPECT_EQ(GetFocus(), w->FindControl("a")->Handle());
}

TEST_F(WindowTest, TabAndShiftTabWrapAroundAndAreConsumed) {
    auto w = Make({Text("a", true, true, true), Text("b", true, true, true), Text("c", true, true, true)});
    ASSERT_TRUE(w);
    HWND a = w->FindControl("a")->Handle(), b = w->FindControl("b")->Handle(), c = w->FindControl("c")->Handle();
    SetFocus(a);
    EXPECT_TRUE(w->PreTranslate(Key(a, VK_TAB)));
    EXPECT_EQ(GetFocus(), c) << "forward from the last of the cycle wraps to its first";
    EXPECT_TRUE(w->PreTranslate(Key(c, VK_TAB)));
    EXPECT_EQ(GetFocus(), b);
    SetShift(true);
    EXPECT_TRUE(w->PreTranslate(Key(b, VK_TAB)));
    EXPECT_EQ(GetFocus(), c);
    EXPECT_TRUE(w->PreTranslate(Key(c, VK_TAB)));
    EXPECT_EQ(GetFocus(), a) << "backward from the first wraps to the last";
    SetShift(false);
}

TEST_F(WindowTest, EnterGoesToAMultiLineBoxAndEscAsksToClose) {
    auto w = Make({Text("single", true, true, true, false), Text("multi", true, true, true, true)});
    ASSERT_TRUE(w);
    HWND multi = w->FindControl("multi")->Handle(), single = w->FindControl("single")->Handle();
    SetFocus(multi);
    EXPECT_FALSE(w->PreTranslate(Key(multi, VK_RETURN))) << "the multi-line box takes Enter";
    SetFocus(single);
    EXPECT_TRUE(w->PreTranslate(Key(single, VK_RETURN))) << "elsewhere Enter is handled (here: nothing to click)";
    EXPECT_FALSE(w->PreTranslate(Key(single, 'A')));
    EXPECT_EQ(host_.closeRequests, 0);
    EXPECT_TRUE(w->PreTranslate(Key(single, VK_ESCAPE)));
    EXPECT_EQ(host_.closeRequests, 1);
}

TEST_F(WindowTest, EscDoesNothingWithoutEscCloses) {
    auto w = Make({Text("a", true, true, true)}, false);
    ASSERT_TRUE(w);
    HWND a = w->FindControl("a")->Handle();
    EXPECT_FALSE(w->PreTranslate(Key(a, VK_ESCAPE)));
    EXPECT_EQ(host_.closeRequests, 0);
}

TEST_F(WindowTest, APressOnTheSurfaceStartsAMoveAndIsStillDelivered) {
    auto w = Make({Text("a", true, true, true)});
    ASSERT_TRUE(w);
    MSG onSurface{w->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 150), 0, {0, 0}};
    EXPECT_FALSE(w->PreTranslate(onSurface));
    MSG posted;
    ASSERT_TRUE(PeekMessageA(&posted, w->Handle(), WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE));
    EXPECT_EQ(posted.wParam, static_cast<WPARAM>(HTCAPTION));
    HWND a = w->FindControl("a")->Handle();
    MSG onText{a, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5), 0, {0, 0}};
    EXPECT_FALSE(w->PreTranslate(onText));
    EXPECT_FALSE(PeekMessageA(&posted, w->Handle(), WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE))
        << "a press on a text box moves nothing";
}

TEST_F(WindowTest, TakesTheApplicationIconLargeAndSmallAndTheDefaultGuiFont) {
    auto w = Make({Text("a", true, true, true)});
    ASSERT_TRUE(w);
    EXPECT_NE(SendMessageA(w->Handle(), WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(SendMessageA(w->Handle(), WM_GETICON, ICON_SMALL, 0), 0);
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageA(w->Handle(), WM_GETFONT, 0, 0)), GetStockObject(DEFAULT_GUI_FONT));
}

TEST_F(WindowTest, ColorRequestsGoBackToTheControlThatAsked) {
    EditBoxSettings s;
    s.MultiLine = true;
    s.Border = ControlBorder::None;
    s.BackColor = RGB(1, 2, 3);
    auto w = Make({{"t", "", 0, 0, 100, 50, true, true, true, s}});
    ASSERT_TRUE(w);
    HWND t = w->FindControl("t")->Handle();
    HDC dc = GetDC(t);
    LRESULT brush = SendMessageA(w->Handle(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(t));
    EXPECT_EQ(GetBkColor(dc), RGB(1, 2, 3));
    LOGBRUSH lb{};
    GetObjectA(reinterpret_cast<HBRUSH>(brush), sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, RGB(1, 2, 3));
    ReleaseDC(t, dc);
}

// The second press of a quick double press arrives as a double-click message (the window and the
// label classes ask for them); it is a press all the same.
TEST_F(WindowTest, EveryLeftPressOnTheSurfaceOrALabelStartsAMove) {
    auto w = Make({{"label", "", 150, 10, 100, 30, true, false, true, LabelSettings{}}, Text("a", true, true, true)});
    ASSERT_TRUE(w);
    const HWND label = w->FindControl("label")->Handle();
    const struct {
        const char* why;
        HWND target;
        UINT press;
        bool swallowed;
    } cases[] = {
        {"a press on the surface", w->Handle(), WM_LBUTTONDOWN, false},
        {"a second quick press on the surface", w->Handle(), WM_LBUTTONDBLCLK, false},
        {"a press on a label", label, WM_LBUTTONDOWN, true},
        {"a second quick press on a label", label, WM_LBUTTONDBLCLK, true},
    };
    for (const auto& c : cases) {
        MSG drained;
        while (PeekMessageA(&drained, w->Handle(), WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE)) {
        }
        MSG press{c.target, c.press, MK_LBUTTON, MAKELPARAM(5, 5), 0, {0, 0}};
        EXPECT_EQ(w->PreTranslate(press), c.swallowed) << c.why;
        MSG posted;
        ASSERT_TRUE(PeekMessageA(&posted, w->Handle(), WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE)) << c.why;
        EXPECT_EQ(posted.wParam, static_cast<WPARAM>(HTCAPTION)) << c.why;
    }
    MSG onText{w->FindControl("a")->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5), 0, {0, 0}};
    EXPECT_FALSE(w->PreTranslate(onText)) << "a double press in a text box selects a word there";
    MSG posted;
    EXPECT_FALSE(PeekMessageA(&posted, w->Handle(), WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE));
}

// The shared window class and the label's: double clicks, redrawn whole on resize, the arrow; the
// window paints its own background, the label erases with the hollow brush.
TEST_F(WindowTest, TheWindowAndLabelClassesHaveTheirLooks) {
    auto w = Make({{"label", "", 150, 10, 100, 30, true, false, true, LabelSettings{}}});
    ASSERT_TRUE(w);
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    const struct {
        const char* why;
        HWND hwnd;
        ULONG_PTR style;
        HGDIOBJ background;
    } cases[] = {
        {"the window", w->Handle(), CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, nullptr},
        {"the label", w->FindControl("label")->Handle(), CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
         GetStockObject(NULL_BRUSH)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetClassLongPtrA(c.hwnd, GCL_STYLE), c.style) << c.why;
        EXPECT_EQ(reinterpret_cast<HGDIOBJ>(GetClassLongPtrA(c.hwnd, GCLP_HBRBACKGROUND)), c.background) << c.why;
        EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrA(c.hwnd, GCLP_HCURSOR)), arrow) << c.why;
    }
}

// Controls from the top of the stacking order down, among the children of one parent.
std::vector<HWND> StackOf(HWND parent) {
    std::vector<HWND> order;
    for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) order.push_back(h);
    return order;
}

// Rows of a group box and of the window interleaved: each row's predecessor in the description
// belongs to the other container, so stacking must follow each container on its own.
TEST_F(WindowTest, StackingFollowsTheDescriptionWithinEachContainer) {
    auto inBox = [](const std::string& name, int top) {
        ControlDescription row = Text(name, true, true, true);
        row.Container = "box";
        row.Top = top;
        return row;
    };
    auto onWindow = [](const std::string& name, int left) {
        ControlDescription row = Text(name, true, true, true);
        row.Left = left;
        return row;
    };
    ControlDescription box{"box", "", 0, 0, 150, 190, true, false, true, GroupBoxSettings{}};
    auto w = Make({box, inBox("in1", 20), onWindow("out1", 160), inBox("in2", 60), onWindow("out2", 170),
                   inBox("in3", 100)});
    ASSERT_TRUE(w);
    auto handle = [&](const char* name) { return w->FindControl(name)->Handle(); };
    EXPECT_EQ(StackOf(handle("box")), (std::vector<HWND>{handle("in1"), handle("in2"), handle("in3")}));
    EXPECT_EQ(StackOf(w->Handle()), (std::vector<HWND>{handle("box"), handle("out1"), handle("out2")}));
}

}  // namespace
}  // namespace note
