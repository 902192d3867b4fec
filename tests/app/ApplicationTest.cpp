// The application's window lifetime, driven in-process with small descriptions of its own.
#include "app/Application.h"

#include <gtest/gtest.h>

#include "tests/support/HostWindow.h"

#include <memory>
#include <string>
#include <vector>

namespace note {
namespace {

WindowDescription Describe(const std::string& name, const std::string& content = "from the description") {
    WindowDescription d;
    d.Name = name;
    d.Settings.Title = name;
    d.Settings.Width = 240;
    d.Settings.Height = 160;
    EditBoxSettings text;
    text.Content = content;
    text.MultiLine = true;
    d.Controls = {{"text", "", 0, 0, 200, 100, true, true, true, text}};
    return d;
}

void Bind(WindowDescription& d, const std::string& source, Event on, std::function<void()> handler) {
    d.Bindings.push_back({source, on, std::move(handler), nullptr});
}

// Runs messages until the condition holds (or a bound on the loop turns, so a fault fails, not hangs).
bool PumpUntil(const std::function<bool()>& condition) {
    for (int i = 0; i < 2000 && !condition(); ++i) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (!condition()) Sleep(1);
    }
    return condition();
}

std::string TextOf(const std::string& window) {
    return Application::Current().ControlOf<EditBox>(window, "text").Content();
}

TEST(Application, DeferredDestroyLetsTheHandlerGoOnReadingItsWindow) {
    std::string readAfterRequest;
    bool aliveAfterRequest = false;
    WindowDescription d = Describe("A");
    Bind(d, "A", Event::Created, [&] {
        Application& app = Application::Current();
        app.RequestDestroy("A");
        aliveAfterRequest = IsWindow(app.WindowHandle("A")) != FALSE;
        readAfterRequest = TextOf("A");
    });
    Application app({d});
    EXPECT_EQ(app.Run(), 0) << "the quit message carries 0 once the last window is gone";
    EXPECT_TRUE(aliveAfterRequest);
    EXPECT_EQ(readAfterRequest, "from the description");
    EXPECT_EQ(app.WindowHandle("A"), nullptr);
}

TEST(Application, EventsOfALoadComeOnceEachInOrderAndNoneDuringCreation) {
    std::vector<Event> seen;
    WindowDescription d = Describe("A");
    for (Event e : {Event::Created, Event::Moved, Event::Resized}) Bind(d, "A", e, [&seen, e] { seen.push_back(e); });
    Application app({d});
    app.StartUp();
    ASSERT_TRUE(app.LoadWindow("A"));
    // Creating the window moved and sized it already; those notices were dropped.
    EXPECT_EQ(seen, (std::vector<Event>{Event::Created, Event::Moved, Event::Resized}));
}

TEST(Application, ASecondLoadOnlyActivatesTheLoadedWindow) {
    int created = 0;
    WindowDescription d = Describe("A");
    Bind(d, "A", Event::Created, [&] { ++created; });
    Application app({d});
    app.StartUp();
    ASSERT_TRUE(app.LoadWindow("A"));
    HWND first = app.WindowHandle("A");
    ASSERT_TRUE(app.LoadWindow("A"));
    EXPECT_EQ(app.WindowHandle("A"), first);
    EXPECT_EQ(created, 1);
}

TEST(Application, AReloadStartsFromTheDescriptionAgain) {
    Application app({Describe("A")});
    app.StartUp();
    ASSERT_TRUE(app.LoadWindow("A"));
    app.ControlOf<EditBox>("A", "text").SetContent("changed at run time");
    app.RequestDestroy("A");
    ASSERT_TRUE(PumpUntil([&] { return app.WindowHandle("A") == nullptr; }));
    ASSERT_TRUE(app.LoadWindow("A"));
    EXPECT_EQ(TextOf("A"), "from the description");
}

TEST(Application, LoadingAWindowThatIsDestroyPendingDestroysItAndLoadsItAfresh) {
    Application app({Describe("A")});
    app.StartUp();
    ASSERT_TRUE(app.LoadWindow("A"));
    HWND first = app.WindowHandle("A");
    app.ControlOf<EditBox>("A", "text").SetContent("changed");
    app.RequestDestroy("A");
    ASSERT_TRUE(app.LoadWindow("A"));
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(TextOf("A"), "from the description");
    // The old posted request, when it arrives, must not destroy the new window.
    DWORD until = GetTickCount() + 100;
    PumpUntil([&] { return GetTickCount() > until; });
    EXPECT_NE(app.WindowHandle("A"), nullptr);
}

// What the modal run looked like from inside its own loop.
struct ModalSight {
    bool seen = false, firstEnabled = true, secondEnabled = true;
} g_sight;

void CALLBACK LookThenEndDialog(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    Application& app = Application::Current();
    g_sight = {true, IsWindowEnabled(app.WindowHandle("First")) != FALSE,
               IsWindowEnabled(app.WindowHandle("Second")) != FALSE};
    app.RequestDestroy("Dialog");
}

TEST(Application, AModalLoadDisablesTheOtherWindowsAndRestoresThemAsTheyWere) {
    WindowDescription dialog = Describe("Dialog");
    Bind(dialog, "Dialog", Event::Created, [] { SetTimer(nullptr, 0, 10, LookThenEndDialog); });
    Application app({Describe("First"), Describe("Second"), dialog});
    app.StartUp();
    ASSERT_TRUE(app.LoadWindow("First"));
    ASSERT_TRUE(app.LoadWindow("Second"));
    EnableWindow(app.WindowHandle("Second"), FALSE);  // already disabled before the modal load

    ASSERT_TRUE(app.LoadWindow("Dialog", nullptr, true));  // returns once the dialog is gone
    EXPECT_TRUE(g_sight.seen);
    EXPECT_FALSE(g_sight.firstEnabled);
    EXPECT_FALSE(g_sight.secondEnabled);
    EXPECT_EQ(app.WindowHandle("Dialog"), nullptr);
    EXPECT_TRUE(IsWindowEnabled(app.WindowHandle("First")));
    EXPECT_FALSE(IsWindowEnabled(app.WindowHandle("Second"))) << "restored to the state it had";
}

TEST(Application, AModalWindowIsOwnedByTheHiddenOwner) {
    HWND owner = nullptr;
    WindowDescription dialog = Describe("Dialog");
    Bind(dialog, "Dialog", Event::Created, [&] {
        Application& app = Application::Current();
        owner = GetWindow(app.WindowHandle("Dialog"), GW_OWNER);
        app.RequestDestroy("Dialog");
    });
    Application app({Describe("First"), dialog});
    app.StartUp();
    ASSERT_TRUE(app.LoadWindow("First"));
    ASSERT_TRUE(app.LoadWindow("Dialog", nullptr, true));
    EXPECT_EQ(owner, app.HiddenOwnerWindow());
    EXPECT_FALSE(IsWindowVisible(app.HiddenOwnerWindow()));
    EXPECT_TRUE(GetWindowLongA(app.HiddenOwnerWindow(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
}

TEST(Application, CanCloseFalseKeepsAWindowButNotTheStartWindow) {
    WindowDescription start = Describe("Start");
    WindowDescription other = Describe("Other");
    for (WindowDescription* d : {&start, &other}) d->Bindings.push_back({d->Name, Event::CanClose, nullptr, [] { return false; }});
    Application app({start, other});
    app.StartUp();
    ASSERT_TRUE(app.LoadWindow("Start"));
    ASSERT_TRUE(app.LoadWindow("Other"));
    SendMessageA(app.WindowHandle("Other"), WM_CLOSE, 0, 0);
    EXPECT_NE(app.WindowHandle("Other"), nullptr) << "a refused close keeps the window";
    SendMessageA(app.WindowHandle("Start"), WM_CLOSE, 0, 0);
    EXPECT_EQ(app.WindowHandle("Start"), nullptr) << "the start window closes whatever the answer";
}

TEST(Application, ParentAndTaskbarSettingsChooseTheOwner) {
    WindowDescription hidden = Describe("NoTaskbar");
    hidden.Settings.ShowInTaskbar = false;
    Application app({Describe("Main"), Describe("Child"), hidden});
    app.StartUp();
    ASSERT_TRUE(app.LoadWindow("Main"));
    HWND main = app.WindowHandle("Main");
    EXPECT_EQ(GetWindow(main, GW_OWNER), nullptr);
    EXPECT_FALSE(app.LoadWindow("Child", reinterpret_cast<HWND>(0x1234)) ) << "a parent must be a live window";
    ASSERT_TRUE(app.LoadWindow("Child", main));
    EXPECT_EQ(GetWindow(app.WindowHandle("Child"), GW_OWNER), main);
    ASSERT_TRUE(app.LoadWindow("NoTaskbar"));
    EXPECT_EQ(GetWindow(app.WindowHandle("NoTaskbar"), GW_OWNER), app.HiddenOwnerWindow());
}

// A message that arrives just after the loop has seen the quit message waiting: posted from a
// message hook at the moment the quit message is peeked without being removed.
struct LatePost {
    HHOOK hook = nullptr;
    HWND to = nullptr;
    int posted = 0;
} g_late;

LRESULT CALLBACK PostWhenQuitIsPeeked(int code, WPARAM removal, LPARAM lParam) {
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && removal == PM_NOREMOVE && msg->message == WM_QUIT && g_late.posted == 0) {
        ++g_late.posted;
        PostMessageA(g_late.to, WM_APP + 7, 77, 0);
    }
    return CallNextHookEx(g_late.hook, code, removal, lParam);
}

TEST(Application, TheExitCodeIsTheQuitMessagesEvenWhenAMessageArrivesJustBeforeIt) {
    Application app({Describe("A")});
    app.StartUp();
    ASSERT_TRUE(app.LoadWindow("A"));
    g_late = {};
    g_late.to = app.WindowHandle("A");
    g_late.hook = SetWindowsHookExA(WH_GETMESSAGE, PostWhenQuitIsPeeked, nullptr, GetCurrentThreadId());
    ASSERT_NE(g_late.hook, nullptr);
    PostQuitMessage(5);
    const int code = app.RunMessageLoop(false);
    UnhookWindowsHookEx(g_late.hook);
    ASSERT_EQ(g_late.posted, 1) << "the hook saw the quit message waiting";
    EXPECT_EQ(code, 5) << "the late message's wParam is no exit code";
    MSG left;
    EXPECT_FALSE(PeekMessageA(&left, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit message was taken";
    EXPECT_FALSE(PeekMessageA(&left, g_late.to, WM_APP + 7, WM_APP + 7, PM_REMOVE))
        << "the late message was handled like any other";
}

// What a close request to the window under a modal one did, seen from inside the modal run.
struct CloseUnderModal {
    bool seen = false, elsewhereActive = false, stayed = false, dialogActive = false, canCloseAsked = false;
} g_underModal;

void CALLBACK CloseTheWindowUnderTheDialog(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    Application& app = Application::Current();
    HWND first = app.WindowHandle("First");
    test::HostWindow elsewhere(600, 500, 50, 50);  // another window has the front
    g_underModal.elsewhereActive = GetActiveWindow() == elsewhere.Handle();
    SendMessageA(first, WM_CLOSE, 0, 0);
    g_underModal.seen = true;
    g_underModal.stayed = app.WindowHandle("First") == first && IsWindow(first);
    g_underModal.dialogActive = GetActiveWindow() == app.WindowHandle("Dialog");
    app.RequestDestroy("Dialog");
}

TEST(Application, ACloseRequestUnderAModalWindowBringsItForwardAndDoesNothingElse) {
    g_underModal = {};
    int destroyings = 0;
    WindowDescription first = Describe("First");
    first.Bindings.push_back({"First", Event::CanClose, nullptr, [] {
                                  g_underModal.canCloseAsked = true;
                                  return true;
                              }});
    Bind(first, "First", Event::Destroying, [&] { ++destroyings; });
    WindowDescription dialog = Describe("Dialog");
    Bind(dialog, "Dialog", Event::Created, [] { SetTimer(nullptr, 0, 10, CloseTheWindowUnderTheDialog); });
    Application app({first, dialog});
    app.StartUp();
    ASSERT_TRUE(app.LoadWindow("First"));
    ASSERT_TRUE(app.LoadWindow("Dialog", nullptr, true));  // returns once the dialog is gone
    ASSERT_TRUE(g_underModal.seen);
    ASSERT_TRUE(g_underModal.elsewhereActive);
    EXPECT_TRUE(g_underModal.stayed) << "the disabled window stays";
    EXPECT_TRUE(g_underModal.dialogActive) << "the modal window comes to the front";
    EXPECT_FALSE(g_underModal.canCloseAsked) << "nothing else happens: not even the question";
    EXPECT_EQ(destroyings, 0);
    ASSERT_NE(app.WindowHandle("First"), nullptr);
    EXPECT_TRUE(IsWindowEnabled(app.WindowHandle("First")));
    SendMessageA(app.WindowHandle("First"), WM_CLOSE, 0, 0);
    EXPECT_EQ(app.WindowHandle("First"), nullptr) << "with the modal window gone it closes as usual";
    EXPECT_TRUE(g_underModal.canCloseAsked);
    EXPECT_EQ(destroyings, 1);
}

}  // namespace
}  // namespace note

namespace note {
namespace {

// A close being decided, its box up: what close and destroy requests under it did, seen from
// inside the box's own loop.
struct CloseUnderBox {
    int closings = 0;
    int boxesSeen = 0;
    bool boxInFront = false;
    bool elsewhereActive = false;
    bool answer = false;  // what the next Closing answers
    std::unique_ptr<test::HostWindow> elsewhere;  // has the front when the requests come
} g_underBox;

bool IsBox(HWND hwnd) {
    char name[16] = "";
    GetClassNameA(hwnd, name, sizeof name);
    return IsWindowVisible(hwnd) && lstrcmpA(name, "#32770") == 0;
}

BOOL CALLBACK CountBoxes(HWND hwnd, LPARAM lp) {
    if (IsBox(hwnd)) ++*reinterpret_cast<int*>(lp);
    return TRUE;
}

// Every box is answered, so a fault that stacks boxes fails rather than hangs.
BOOL CALLBACK EndBoxes(HWND hwnd, LPARAM) {
    if (IsBox(hwnd)) EndDialog(hwnd, IDOK);
    return TRUE;
}

void CALLBACK LookThenAnswerTheBox(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    HWND box = OwnedPopupOf(Application::Current().WindowHandle("A"));
    g_underBox.boxesSeen = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountBoxes, reinterpret_cast<LPARAM>(&g_underBox.boxesSeen));
    g_underBox.boxInFront = box && GetActiveWindow() == box;
    g_underBox.elsewhere.reset();
    EnumThreadWindows(GetCurrentThreadId(), EndBoxes, 0);
}

void CALLBACK AnswerEveryBox(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    EnumThreadWindows(GetCurrentThreadId(), EndBoxes, 0);
}

void CALLBACK RequestCloseUnderTheBox(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    Application& app = Application::Current();
    HWND a = app.WindowHandle("A");
    g_underBox.elsewhere = std::make_unique<test::HostWindow>(600, 500, 50, 50);
    g_underBox.elsewhereActive = GetActiveWindow() == g_underBox.elsewhere->Handle();
    // Set first: a box the requests might stack on top runs its own loop inside them. The posted
    // destroy request is handled before the look.
    SetTimer(nullptr, 0, 50, LookThenAnswerTheBox);
    SendMessageA(a, WM_CLOSE, 0, 0);
    app.RequestDestroy("A");
}

TEST(Application, ACloseRequestWhileAWindowsCloseIsDecidedBringsItsBoxForwardAndTheAnswerDecides) {
    g_underBox.closings = 0;
    g_underBox.answer = false;
    WindowDescription d = Describe("A");
    d.Bindings.push_back({"A", Event::Closing, nullptr, [] {
                              const bool first = ++g_underBox.closings == 1;
                              SetTimer(nullptr, 0, 10, first ? RequestCloseUnderTheBox : AnswerEveryBox);
                              MessageBoxA(Application::Current().WindowHandle("A"), "deciding", "A", MB_OK);
                              return g_underBox.answer;
                          }});
    Application app({d});
    app.StartUp();
    ASSERT_TRUE(app.LoadWindow("A"));
    HWND a = app.WindowHandle("A");
    SendMessageA(a, WM_CLOSE, 0, 0);
    EXPECT_EQ(g_underBox.closings, 1) << "a request under the box asked again";
    EXPECT_EQ(g_underBox.boxesSeen, 1);
    ASSERT_TRUE(g_underBox.elsewhereActive);
    EXPECT_TRUE(g_underBox.boxInFront) << "the box did not come forward";
    EXPECT_EQ(app.WindowHandle("A"), a) << "the start window stays when its Closing answers false";
    // Neither the request under the box nor one left over destroys it later.
    DWORD until = GetTickCount() + 100;
    PumpUntil([&] { return GetTickCount() > until; });
    EXPECT_EQ(app.WindowHandle("A"), a);
    g_underBox.answer = true;
    app.RequestDestroy("A");
    ASSERT_TRUE(PumpUntil([&] { return app.WindowHandle("A") == nullptr; }));
    EXPECT_EQ(g_underBox.closings, 2);
}

}  // namespace
}  // namespace note
