// The fatal runtime error report, seen from outside: the box, its exact text, and the exit code.
#include <gtest/gtest.h>

#include "tests/driver/Driver.h"

namespace note::e2e {
namespace {

// The static text of a message box (its control id is 0xFFFF).
std::string BoxText(HWND box) {
    HWND text = GetDlgItem(box, 0xFFFF);
    return text ? WindowText(text) : std::string();
}

TEST(RuntimeError, ShowsTheBoxAndEndsWithMinusOneWithoutDestroying) {
    struct Case {
        const char* why;
        std::string arguments;
        std::string text;
    };
    const Case cases[] = {
        {"message, code 0", "error 0 测试消息", "运行时出错!\r\n\r\n错误信息：测试消息\r\n"},
        {"code only", "error 5", "运行时出错!\r\n\r\n错误代码：5\r\n\r\n"},
        {"code and message", "error -3 坏了", "运行时出错!\r\n\r\n错误代码：-3\r\n\r\n错误信息：坏了\r\n"},
        {"a window the program lacks", "missing-window",
         "运行时出错!\r\n\r\n错误信息：指定窗口或窗口组件不存在或尚未载入\r\n"},
        {"an event from an unknown window", "unknown-window", "运行时出错!\r\n\r\n错误信息：未找到引发事件的窗口\r\n"},
        {"an event from an unknown control", "unknown-source",
         "运行时出错!\r\n\r\n错误信息：未找到引发事件的窗口组件\r\n"},
        {"memory running out on another thread", "worker-out-of-memory",
         "运行时出错!\r\n\r\n错误信息：分配 1234 字节内存失败!\r\n"},
    };
    for (const Case& c : cases) {
        Scratch scratch("Fixture", BuiltFixtureExe());
        Process app;
        ASSERT_TRUE(app.Start(scratch.Exe(), c.arguments)) << c.why;
        HWND box = app.WaitForWindow("#32770");
        ASSERT_NE(box, nullptr) << c.why;
        // Reported on the thread that runs the windows, whichever thread met the error.
        HWND window = app.WaitForWindow("NoteFormWindow");
        ASSERT_NE(window, nullptr) << c.why;
        EXPECT_EQ(GetWindowThreadProcessId(box, nullptr), GetWindowThreadProcessId(window, nullptr)) << c.why;
        EXPECT_EQ(WindowText(box), "错误") << c.why;
        EXPECT_EQ(BoxText(box), c.text) << c.why;
        EXPECT_NE(GetDlgItem(box, IDOK), nullptr) << "one OK button";
        EXPECT_EQ(GetDlgItem(box, IDCANCEL), nullptr) << "one OK button";
        SetForegroundWindow(box);
        PressKey(VK_RETURN);
        // ExitProcess(-1) reads back as 0xFFFFFFFF in a Wine parent, as on Windows.
        EXPECT_EQ(app.WaitExit(), std::optional<DWORD>(0xFFFFFFFFu)) << c.why;
        EXPECT_FALSE(FileExists(scratch.ProgramDir() + "\\destroying.txt")) << "no Destroying handler ran";
    }
}

}  // namespace
}  // namespace note::e2e
