// A notification sent to a control's parent comes back to that control, decoded, and the
// control's answer goes back to the sender in the form each message's sender expects.
#include <gtest/gtest.h>

#include "controls/ChildWindow.h"
#include "controls/Control.h"
#include "tests/support/HostWindow.h"

namespace note {
namespace {

using test::HostWindow;

// Records what reached it and answers as told.
class EchoControl : public Control {
public:
    explicit EchoControl(HWND parent) {
        Attach(CreateChildWindow("STATIC", "", WS_CHILD, ControlPlace{parent, {0, 0, 10, 10}, 7, 0}));
    }

    bool answers = true;
    WORD command = 0;
    UINT drawnAction = 0;
    UINT deletedId = 0;
    DWORD comparedFirst = 0;
    int order = 0;
    bool vertical = false;
    WORD scrollCode = 0, scrollPosition = 0;
    HDC colorDc = nullptr;
    HBRUSH brush = nullptr;

    bool OnCommand(WORD code) override {
        command = code;
        return answers;
    }
    bool OnDrawItem(const DRAWITEMSTRUCT& item) override {
        drawnAction = item.itemAction;
        return answers;
    }
    bool OnDeleteItem(const DELETEITEMSTRUCT& item) override {
        deletedId = item.itemID;
        return answers;
    }
    bool OnCompareItem(const COMPAREITEMSTRUCT& items, int& answer) override {
        comparedFirst = static_cast<DWORD>(items.itemID1);
        answer = order;
        return answers;
    }
    bool OnScroll(bool isVertical, WORD code, WORD position) override {
        vertical = isVertical;
        scrollCode = code;
        scrollPosition = position;
        return answers;
    }
    HBRUSH OnCtlColor(HDC dc) override {
        colorDc = dc;
        return answers ? brush : nullptr;
    }
};

TEST(Reflection, EachNotificationReachesItsSenderDecodedAndTheAnswerGoesBack) {
    HostWindow host(100, 100, 200, 100);
    EchoControl control(host.Handle());
    const HWND child = control.Handle();
    ASSERT_TRUE(child);
    const LPARAM sender = reinterpret_cast<LPARAM>(child);
    const HDC someDc = reinterpret_cast<HDC>(0x1234);
    control.brush = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    control.order = 1;

    DRAWITEMSTRUCT draw{};
    draw.hwndItem = child;
    draw.itemAction = ODA_FOCUS;
    DELETEITEMSTRUCT gone{};
    gone.hwndItem = child;
    gone.itemID = 5;
    COMPAREITEMSTRUCT compare{};
    compare.hwndItem = child;
    compare.itemID1 = 3;

    LRESULT result = 99;
    ASSERT_TRUE(ReflectToChild(WM_COMMAND, MAKEWPARAM(7, BN_CLICKED), sender, result));
    EXPECT_EQ(control.command, BN_CLICKED) << "the notification code is the high word of wParam";
    EXPECT_EQ(result, 0) << "a handled command answers 0";

    ASSERT_TRUE(ReflectToChild(WM_DRAWITEM, 7, reinterpret_cast<LPARAM>(&draw), result));
    EXPECT_EQ(control.drawnAction, static_cast<UINT>(ODA_FOCUS));
    EXPECT_EQ(result, TRUE) << "a drawn item answers TRUE";

    ASSERT_TRUE(ReflectToChild(WM_DELETEITEM, 7, reinterpret_cast<LPARAM>(&gone), result));
    EXPECT_EQ(control.deletedId, 5u);
    EXPECT_EQ(result, TRUE);

    ASSERT_TRUE(ReflectToChild(WM_COMPAREITEM, 7, reinterpret_cast<LPARAM>(&compare), result));
    EXPECT_EQ(control.comparedFirst, 3u);
    EXPECT_EQ(result, 1) << "the order the control gave";

    ASSERT_TRUE(ReflectToChild(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 42), sender, result));
    EXPECT_TRUE(control.vertical);
    EXPECT_EQ(control.scrollCode, SB_THUMBTRACK) << "the scroll code is the low word";
    EXPECT_EQ(control.scrollPosition, 42) << "the position the high word";
    ASSERT_TRUE(ReflectToChild(WM_HSCROLL, MAKEWPARAM(SB_LINEUP, 0), sender, result));
    EXPECT_FALSE(control.vertical);

    for (UINT request : {WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC, WM_CTLCOLORBTN}) {
        control.colorDc = nullptr;
        ASSERT_TRUE(ReflectToChild(request, reinterpret_cast<WPARAM>(someDc), sender, result)) << request;
        EXPECT_EQ(control.colorDc, someDc) << request << ": the DC is wParam";
        EXPECT_EQ(result, reinterpret_cast<LRESULT>(control.brush)) << request << ": the answer is the brush";
    }
}

TEST(Reflection, WhatNoControlHandlesIsLeftToTheParent) {
    HostWindow host(100, 100, 200, 100);
    EchoControl control(host.Handle());
    const LPARAM sender = reinterpret_cast<LPARAM>(control.Handle());
    control.answers = false;
    LRESULT result = 99;
    EXPECT_FALSE(ReflectToChild(WM_COMMAND, MAKEWPARAM(7, BN_CLICKED), sender, result));
    EXPECT_FALSE(ReflectToChild(WM_CTLCOLORSTATIC, 0, sender, result));
    EXPECT_FALSE(ReflectToChild(WM_VSCROLL, 0, sender, result));
    EXPECT_EQ(result, 99) << "an unhandled notification leaves the answer alone";

    control.answers = true;
    EXPECT_FALSE(ReflectToChild(WM_COMMAND, MAKEWPARAM(7, BN_CLICKED), reinterpret_cast<LPARAM>(host.Handle()), result))
        << "a window that is no control's";
    EXPECT_FALSE(ReflectToChild(WM_COMMAND, MAKEWPARAM(7, BN_CLICKED), 0, result)) << "a menu command names no child";
    EXPECT_FALSE(ReflectToChild(WM_PAINT, 0, sender, result)) << "not a notification";
    EXPECT_EQ(control.command, 0) << "none of these reached the control";
}

}  // namespace
}  // namespace note
