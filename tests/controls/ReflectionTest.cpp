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

    DRAWITEMSTRUCT draw{};
    draw.hwndItem = child;
    draw.itemAction = ODA_FOCUS;

    LRESULT result = 99;
    ASSERT_TRUE(ReflectToChild(WM_COMMAND, MAKEWPARAM(7, BN_CLICKED), sender, result));
    EXPECT_EQ(control.command, BN_CLICKED) << "the notification code is the high word of wParam";
    EXPECT_EQ(result, 0) << "a handled command answers 0";

    ASSERT_TRUE(ReflectToChild(WM_DRAWITEM, 7, reinterpret_cast<LPARAM>(&draw), result));
    EXPECT_EQ(control.drawnAction, static_cast<UINT>(ODA_FOCUS));
    EXPECT_EQ(result, TRUE) << "a drawn item answers TRUE";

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
