// Every control owns its window: freeing the control while its window lives takes the window
// with it, and with it every font and brush the control made.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "controls/Button.h"
#include "controls/ColorPicker.h"
#include "controls/CommonDlg.h"
#include "controls/EditBox.h"
#include "controls/GroupBox.h"
#include "controls/Label.h"
#include "controls/SuperBtn.h"
#include "tests/support/HostWindow.h"
#include "win/GdiObject.h"

namespace note {
namespace {

using test::HostWindow;

// A font record for the controls that make a font of their own, so there is one to leak.
Bytes OwnFont() {
    LOGFONTA lf{};
    lf.lfHeight = -14;
    lstrcpyA(lf.lfFaceName, "Tahoma");
    const auto* bytes = reinterpret_cast<const BYTE*>(&lf);
    return Bytes(bytes, bytes + sizeof lf);
}

struct Kind {
    const char* kind;
    std::function<std::unique_ptr<Control>()> make;
};

// One control of each kind at the place.
std::vector<Kind> EachKind(const ControlPlace& place) {
    return {
        {"text box", [place] {
             EditBoxSettings s;
             s.MultiLine = true;
             s.Content = "some text";
             s.Font = OwnFont();
             return std::unique_ptr<Control>(EditBox::Create(place, s));
         }},
        {"colour picker", [place] { return std::unique_ptr<Control>(ColorPicker::Create(place, {0x0000D8D8, false})); }},
        {"group box", [place] {
             GroupBoxSettings s;
             s.Caption = "box";
             s.Font = OwnFont();
             return std::unique_ptr<Control>(GroupBox::Create(place, s));
         }},
        {"button", [place] {
             ButtonSettings s;
             s.Caption = "OK";
             s.Font = OwnFont();
             return std::unique_ptr<Control>(Button::Create(place, s));
         }},
        {"dialog holder", [place] { return std::unique_ptr<Control>(CommonDlg::Create(place, {})); }},
        {"label", [place] {
             LabelSettings s;
             s.Caption = "label";
             s.Font = OwnFont();
             return std::unique_ptr<Control>(Label::Create(place, s));
         }},
        {"super button", [place] {
             SuperBtnSettings s;
             s.Caption = "x";
             s.Font = OwnFont();
             s.TooltipText = "tip";
             return std::unique_ptr<Control>(SuperBtn::Create(place, s));
         }},
    };
}

// Each control is found from its window.
TEST(ControlOwnership, EachControlIsFoundFromItsWindow) {
    HostWindow host(100, 100, 300, 200);
    const ControlPlace place{host.Handle(), {10, 10, 150, 50}, 9, WS_VISIBLE | WS_TABSTOP};
    for (const Kind& k : EachKind(place)) {
        std::unique_ptr<Control> control = k.make();
        ASSERT_TRUE(control) << k.kind;
        EXPECT_EQ(Control::FromHandle(control->Handle()), control.get()) << k.kind;
    }
}

// A window's user data says nothing of what it holds, so a window that is no control's is never
// taken for one, whatever its user data holds: the program's own windows of other classes, and the
// standard controls that a message box or a system dialog makes for itself.
TEST(ControlOwnership, AWindowThatIsNoControlsIsNotTakenForOneWhateverItsUserData) {
    HostWindow host(100, 100, 300, 200);
    HINSTANCE system = GetModuleHandleA("user32.dll");
    ASSERT_TRUE(system);
    struct Case {
        const char* window;
        const char* windowClass;
        DWORD style;
        HINSTANCE instance;
    } cases[] = {
        {"a top-level window of the program's own class", "NoteTestHost", WS_POPUP, GetModuleHandleA(nullptr)},
        {"a child of the program's own class", "NoteTestHost", WS_CHILD, GetModuleHandleA(nullptr)},
        {"a button a system dialog made", "BUTTON", WS_CHILD, system},
        {"a static the system made", "STATIC", WS_CHILD, system},
        {"a pop-up edit box of the program's", "EDIT", WS_POPUP, GetModuleHandleA(nullptr)},
    };
    for (const Case& c : cases) {
        HWND parent = (c.style & WS_CHILD) ? host.Handle() : nullptr;
        HWND hwnd = CreateWindowExA(0, c.windowClass, "", c.style, 0, 0, 20, 20, parent, nullptr, c.instance, nullptr);
        ASSERT_TRUE(hwnd) << c.window;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0x12345678);  // anything but a control
        EXPECT_EQ(Control::FromHandle(hwnd), nullptr) << c.window;
        DestroyWindow(hwnd);
    }
}

TEST(ControlOwnership, FreeingAControlDestroysItsWindowAndWhatItMade) {
    HostWindow host(100, 100, 300, 200);
    const ControlPlace place{host.Handle(), {10, 10, 150, 50}, 9, WS_VISIBLE | WS_TABSTOP};
    for (const Kind& k : EachKind(place)) {
        const long liveBefore = HandleCount::Live();
        std::unique_ptr<Control> control = k.make();
        ASSERT_TRUE(control) << k.kind;
        const HWND hwnd = control->Handle();
        ASSERT_TRUE(IsWindow(hwnd)) << k.kind;
        SetFocus(hwnd);  // the focused window going is the harder case
        HostWindow::Pump();
        InvalidateRect(hwnd, nullptr, TRUE);
        control.reset();
        EXPECT_FALSE(IsWindow(hwnd)) << k.kind << ": no orphan window is left behind";
        EXPECT_EQ(GetWindow(host.Handle(), GW_CHILD), nullptr) << k.kind;
        // Whatever the dying window still asks its parent (colours, drawing) must find no control.
        HostWindow::Pump();
        EXPECT_EQ(HandleCount::Live(), liveBefore) << k.kind << ": its fonts and brushes went with it";
    }
}

}  // namespace
}  // namespace note
