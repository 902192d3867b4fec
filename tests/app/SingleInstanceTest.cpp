// The claim on a note: a later start brings the running copy's note forward, or, while that copy
// is ending, waits for it to let go and takes the note.
#include <windows.h>

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/Program.h"
#include "app/SingleInstance.h"

namespace note {
namespace {

// A running copy of the program in a thread of its own (mutex ownership is a thread's, so threads
// stand for processes): it claims the key, then answers later starts from its message loop until
// it ends. Its answer is whether its note is up; an ending copy's note is gone.
class Copy {
public:
    enum class Loop { Answering, Busy };
    Copy(std::wstring key, bool noteUp, DWORD waitMs = SingleInstance::kLetGoWaitMs, Loop loop = Loop::Answering)
        : key_(std::move(key)), noteUp_(noteUp), waitMs_(waitMs) {
        answering_ = CreateEventW(nullptr, TRUE, loop == Loop::Answering, nullptr);
        thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
    }
    ~Copy() {
        End();
        WaitForSingleObject(thread_, 10000);
        for (HANDLE h : {thread_, claimed_, asked_, answering_, end_}) CloseHandle(h);
    }
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;

    // Whether the claim took the note; nothing while it is still waiting.
    std::optional<bool> Claimed(DWORD timeoutMs) const {
        if (WaitForSingleObject(claimed_, timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
        return outcome_ == SingleInstance::Outcome::Taken;
    }
    // How the claim ended, once it has.
    SingleInstance::Outcome Outcome() const { return outcome_; }
    bool WasAsked(DWORD timeoutMs) const { return WaitForSingleObject(asked_, timeoutMs) == WAIT_OBJECT_0; }
    void StartAnswering() { SetEvent(answering_); }
    // The copy ends, and its claim with it.
    void End() { SetEvent(end_); }

private:
    static DWORD WINAPI Run(void* param) {
        auto* self = static_cast<Copy*>(param);
        {
            SingleInstance instance;
            self->outcome_ = instance.Claim(
                self->key_,
                [self] {
                    SetEvent(self->asked_);
                    return self->noteUp_;
                },
                self->waitMs_);
            SetEvent(self->claimed_);
            HANDLE busy[] = {self->end_, self->answering_};
            if (WaitForMultipleObjects(2, busy, FALSE, INFINITE) == WAIT_OBJECT_0) return 0;
            while (MsgWaitForMultipleObjects(1, &self->end_, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
                MSG msg;
                while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            }
        }
        return 0;
    }

    const std::wstring key_;
    const bool noteUp_;
    const DWORD waitMs_;
    SingleInstance::Outcome outcome_ = SingleInstance::Outcome::Unanswered;
    HANDLE claimed_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE asked_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE end_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE answering_ = nullptr;
    HANDLE thread_ = nullptr;
};

std::wstring FreshKey() {
    static int counter = 0;
    return L"NoteInstanceTest-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
}

TEST(SingleInstance, ALaterStartBringsTheRunningNoteForwardAndEnds) {
    const std::wstring key = FreshKey();
    Copy first(key, true);
    ASSERT_EQ(first.Claimed(5000), std::optional<bool>(true));
    Copy second(key, true);
    EXPECT_EQ(second.Claimed(5000), std::optional<bool>(false)) << "a second copy took the same note";
    EXPECT_EQ(second.Outcome(), SingleInstance::Outcome::Forwarded);
    EXPECT_TRUE(first.WasAsked(0)) << "the second start ended before the running copy had brought its note forward";
    Copy other(FreshKey(), true);
    EXPECT_EQ(other.Claimed(5000), std::optional<bool>(true)) << "another note was refused";
}

TEST(SingleInstance, AStartWhileTheRunningCopyEndsTakesTheNoteOnceItLetsGo) {
    const std::wstring key = FreshKey();
    Copy first(key, false);  // its note already gone: the copy is ending
    ASSERT_EQ(first.Claimed(5000), std::optional<bool>(true));
    Copy second(key, true);
    ASSERT_TRUE(first.WasAsked(5000)) << "the ending copy was not asked";
    EXPECT_EQ(second.Claimed(0), std::nullopt) << "the start did not wait for the ending copy";
    first.End();
    EXPECT_EQ(second.Claimed(5000), std::optional<bool>(true)) << "the note was not taken once the copy let go";
    // It holds the note now: the next start is its to answer.
    Copy third(key, true);
    EXPECT_EQ(third.Claimed(5000), std::optional<bool>(false));
    EXPECT_TRUE(second.WasAsked(0));
}

TEST(SingleInstance, AStartGivesUpOnABusyCopyAfterItsWaitAndLeavesItTheRequest) {
    const std::wstring key = FreshKey();
    Copy first(key, true, SingleInstance::kLetGoWaitMs, Copy::Loop::Busy);  // a note still loading
    ASSERT_EQ(first.Claimed(5000), std::optional<bool>(true));
    Copy second(key, true, 300);
    EXPECT_EQ(second.Claimed(5000), std::optional<bool>(false)) << "the start did not give up after its wait";
    EXPECT_EQ(second.Outcome(), SingleInstance::Outcome::Unanswered) << "a copy that did not answer counted as answered";
    EXPECT_FALSE(first.WasAsked(0));
    first.StartAnswering();
    EXPECT_TRUE(first.WasAsked(5000)) << "the busy copy never got the request to come forward";
}

}  // namespace
}  // namespace note

namespace note {
namespace {

TEST(UnansweredNotice, SaysTheNoteIsOpenInACopyThatDoesNotAnswerHowLongItWaitedAndWhatToDo) {
    const std::wstring path = L"E:\\\u5185\u5bb9.txt";
    const Notice notice = UnansweredNotice(path, 30000);
    EXPECT_EQ(notice.caption, L"\u4fbf\u7b7e\u6ca1\u6709\u6253\u5f00");  // 便签没有打开
    for (const std::wstring& part : {std::wstring(L"\u53e6\u4e00\u4e2a note.exe"),  // 另一个 note.exe
                                     std::wstring(L"30 \u79d2"),                     // 30 秒
                                     std::wstring(L"\u6ca1\u6709\u56de\u5e94"),  // 没有回应
                                     L"\u6587\u4ef6\uff1a" + path})                 // 文件：
        EXPECT_NE(notice.text.find(part), std::wstring::npos) << testing::PrintToString(part);
    EXPECT_NE(UnansweredNotice(path, 45000).text.find(L"45 \u79d2"), std::wstring::npos) << "the wait it was given";
}

}  // namespace
}  // namespace note
