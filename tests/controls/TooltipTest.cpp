// The tooltip holder: one window, owned by the window it serves, destroyed exactly once.
#include "controls/Tooltip.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <utility>

#include "tests/support/HostWindow.h"

namespace note {
namespace {

using test::HostWindow;

TEST(Tooltip, IsOwnedByItsWindowAndGoesWithItsLastHolder) {
    HostWindow host(100, 100, 200, 100);
    Tooltip first(host.Handle(), WS_EX_TOPMOST, TTS_NOPREFIX);
    // The handle is copied out because first gives it up in the move, and the later checks must
    // still ask about the same window.
    const HWND tip = first.Handle();
    ASSERT_TRUE(IsWindow(tip));
    EXPECT_EQ(GetWindow(tip, GW_OWNER), host.Handle());
    EXPECT_TRUE(GetWindowLongPtrA(tip, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(GetWindowLongPtrA(tip, GWL_STYLE) & TTS_NOPREFIX);
    {
        // The move leaves first with a null handle, so second alone has a window to destroy when
        // this block ends, while first is still in scope.
        Tooltip second = std::move(first);
        EXPECT_EQ(first.Handle(), nullptr);
        EXPECT_TRUE(IsWindow(tip)) << "a move hands the window on";
    }
    EXPECT_FALSE(IsWindow(tip)) << "the last holder destroys it";
}

}  // namespace
}  // namespace note
