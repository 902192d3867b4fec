// The subclass hook a control puts in front of its window's procedure, on a window class of the
// test's own.
#include "controls/Control.h"

#include <gtest/gtest.h>

namespace note {
namespace {

// What the class's own procedure saw.
struct ClassSight {
    int ncDestroys = 0;
    int destroys = 0;
    int afterTeardown = 0;  // messages that reached it after its WM_NCDESTROY
};
ClassSight g_class;

LRESULT CALLBACK CountingClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (g_class.ncDestroys > 0) ++g_class.afterTeardown;
    if (msg == WM_DESTROY) ++g_class.destroys;
    if (msg == WM_NCDESTROY) ++g_class.ncDestroys;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// How a test control treats the last message.
enum class LastMessage {
    HandOn,   // hands everything on, as the controls' subclasses do
    Keep,     // keeps the last message to itself; the class must still see it once
    LetGoOf,  // lets go of the window itself during the last message, then hands it on
};

class HookedControl : public Control {
public:
    HookedControl(LastMessage last, int& saw) : last_(last), saw_(saw) {}
    ~HookedControl() override = default;
    bool Hook(HWND hwnd) {
        if (!hwnd_) Attach(hwnd);
        return Subclass();
    }
    void Unhook() { Unsubclass(); }

private:
    LRESULT OnSubclassedMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_NCDESTROY) {
            ++saw_;
            if (last_ == LastMessage::Keep) return 0;
            if (last_ == LastMessage::LetGoOf) Unsubclass();
        }
        return CallClassProc(msg, wParam, lParam);
    }

    LastMessage last_;
    int& saw_;
};

HWND MakeCountedWindow() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = CountingClassProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "NoteTestSubclassCounted";
    RegisterClassA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
}

TEST(Subclass, TheClassProcedureGetsTheLastMessageExactlyOnce) {
    const struct {
        const char* why;
        LastMessage last;
    } cases[] = {
        {"a subclass that hands it on", LastMessage::HandOn},
        {"a subclass that keeps it", LastMessage::Keep},
        {"a subclass that lets go during it", LastMessage::LetGoOf},
    };
    for (const auto& c : cases) {
        g_class = {};
        int subclassSaw = 0;
        HWND hwnd = MakeCountedWindow();
        ASSERT_TRUE(hwnd) << c.why;
        HookedControl control(c.last, subclassSaw);
        ASSERT_TRUE(control.Hook(hwnd)) << c.why;
        DestroyWindow(hwnd);
        EXPECT_FALSE(IsWindow(hwnd)) << c.why;
        EXPECT_EQ(subclassSaw, 1) << c.why << ": the subclass sees the last message";
        EXPECT_EQ(g_class.destroys, 1) << c.why;
        EXPECT_EQ(g_class.ncDestroys, 1) << c.why << ": the class's teardown runs once";
        EXPECT_EQ(g_class.afterTeardown, 0) << c.why << ": nothing reaches the class after its teardown";
    }
}

TEST(Subclass, UnhookingPutsTheClassProcedureBack) {
    g_class = {};
    int subclassSaw = 0;
    HWND hwnd = MakeCountedWindow();
    ASSERT_TRUE(hwnd);
    HookedControl control(LastMessage::HandOn, subclassSaw);
    ASSERT_TRUE(control.Hook(hwnd));
    EXPECT_FALSE(control.Hook(hwnd)) << "one subclass per window";
    control.Unhook();
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC)), &CountingClassProc);
    DestroyWindow(hwnd);
    EXPECT_EQ(subclassSaw, 0) << "an unhooked subclass sees nothing more";
    EXPECT_EQ(g_class.ncDestroys, 1);
}

}  // namespace
}  // namespace note
