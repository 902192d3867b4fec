// The subclass hook in front of a window procedure, on a window class of the test's own.
#include "controls/Subclass.h"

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

// A subclass that hands everything on, as the controls' subclasses do.
LRESULT CALLBACK PassingSubclass(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    if (msg == WM_NCDESTROY) ++*reinterpret_cast<int*>(data);
    return CallOriginalProc(hwnd, msg, wParam, lParam);
}

// A subclass that keeps the last message to itself; the class must still see it once.
LRESULT CALLBACK SwallowingSubclass(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    if (msg == WM_NCDESTROY) {
        ++*reinterpret_cast<int*>(data);
        return 0;
    }
    return CallOriginalProc(hwnd, msg, wParam, lParam);
}

// A subclass that lets go of the window itself during the last message, then hands it on.
LRESULT CALLBACK LettingGoSubclass(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    if (msg == WM_NCDESTROY) {
        ++*reinterpret_cast<int*>(data);
        Unsubclass(hwnd);
    }
    return CallOriginalProc(hwnd, msg, wParam, lParam);
}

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
        SubclassProc proc;
    } cases[] = {
        {"a subclass that hands it on", PassingSubclass},
        {"a subclass that keeps it", SwallowingSubclass},
        {"a subclass that lets go during it", LettingGoSubclass},
    };
    for (const auto& c : cases) {
        g_class = {};
        int subclassSaw = 0;
        HWND hwnd = MakeCountedWindow();
        ASSERT_TRUE(hwnd) << c.why;
        ASSERT_TRUE(Subclass(hwnd, c.proc, reinterpret_cast<DWORD_PTR>(&subclassSaw))) << c.why;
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
    ASSERT_TRUE(Subclass(hwnd, PassingSubclass, reinterpret_cast<DWORD_PTR>(&subclassSaw)));
    EXPECT_FALSE(Subclass(hwnd, PassingSubclass, 0)) << "one subclass per window";
    Unsubclass(hwnd);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC)), &CountingClassProc);
    DestroyWindow(hwnd);
    EXPECT_EQ(subclassSaw, 0) << "an unhooked subclass sees nothing more";
    EXPECT_EQ(g_class.ncDestroys, 1);
}

}  // namespace
}  // namespace note
