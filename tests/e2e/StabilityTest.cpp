// A long session: the colour window and the font dialog opened, used and closed hundreds of times in
// one run of the note. Memory and GDI objects of the process stay level, and the note looks the same.
#include <windows.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "tests/driver/Driver.h"
#include "tests/e2e/ColorWindowSteps.h"
#include "tests/e2e/NoteScreen.h"
#include "tests/e2e/RunningNote.h"
#include "tests/support/Watchdog.h"

namespace note::e2e {
namespace {

constexpr int kWarmUpCycles = 20;
constexpr int kCycles = 300;
constexpr POINT kFontButton{179, 11};  // on the note, beside "颜"
// Two palette colours in turn, so every apply changes the paper; the last rounds before both
// pictures applied the same one.
constexpr COLORREF kApplied[2] = {RGB(255, 0, 0), RGB(0, 0, 255)};
static_assert((kCycles - kWarmUpCycles) % 2 == 0);
constexpr int kStripHeight = 24;
// About 250 ms a round in a session alone, twice that and more beside ./test's other sessions: the
// bound is for a round that hangs, far beyond both.
constexpr unsigned kBoundSeconds = 600;

struct Footprint {
    SIZE_T privateBytes = 0, pagefile = 0, workingSet = 0;
    DWORD gdiObjects = 0, userObjects = 0;
};

Footprint FootprintOf(HANDLE process) {
    Footprint f;
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters)) {
        f.privateBytes = counters.PrivateUsage;
        f.pagefile = counters.PagefileUsage;
        f.workingSet = counters.WorkingSetSize;
    }
    f.gdiObjects = GetGuiResources(process, GR_GDIOBJECTS);
    f.userObjects = GetGuiResources(process, GR_USEROBJECTS);
    return f;
}

void Print(const char* when, const Footprint& f) {
    std::printf("[   INFO   ] %s: private %lu KB, pagefile %lu KB, working set %lu KB, GDI %lu, USER %lu\n", when,
                static_cast<unsigned long>(f.privateBytes / 1024), static_cast<unsigned long>(f.pagefile / 1024),
                static_cast<unsigned long>(f.workingSet / 1024), static_cast<unsigned long>(f.gdiObjects),
                static_cast<unsigned long>(f.userObjects));
}

class Stability : public RunningNote {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Start("WWWW\r\nWWWW"));
        Sleep(200);
    }
    void TearDown() override {
        if (!note_.Running()) return;
        PressKey(VK_ESCAPE);
        EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0));
    }

    void Click(HWND hwnd, POINT p) {
        POINT s = OnScreen(hwnd, p.x, p.y);
        ClickAtOnce(s.x, s.y);
    }
    static bool Wait(const std::function<bool()>& condition) { return WaitUntil(condition, 5000, 5); }
    bool NoteEnabled() const { return IsWindowEnabled(window_) != FALSE; }
    HWND TopLevel(const std::function<bool(HWND)>& test) const { return FindTopLevel(note_.Id(), test); }

    // One round: "颜", the upper picker's palette, the colour's cell, the upper "修改", then "字"
    // and OK. Each step waits for the effect of the last; what went wrong, or an empty text.
    std::string Cycle(COLORREF color) {
        if (!Wait([&] { return NoteEnabled(); })) return "the note stays disabled";
        Click(window_, kColorButton);
        HWND colorWindow = nullptr;
        if (!Wait([&] {
                colorWindow = TopLevel([&](HWND h) { return IsColorWindow(h, window_); });
                POINT picker = colorWindow ? OnScreen(colorWindow, kUpperPicker.x, kUpperPicker.y) : POINT{};
                return colorWindow && IsChild(colorWindow, WindowFromPoint(picker));
            }))
            return "no colour window after 颜";
        Click(colorWindow, kUpperPicker);
        HWND palette = nullptr;
        std::optional<POINT> cell;
        if (!Wait([&] {
                palette = TopLevel([](HWND h) { return ClassOf(h) == "NotePaletteWindow"; });
                return palette && (cell = CellOf(palette, color));
            }))
            return "no palette showing the colour after a click on the upper picker";
        ClickAtOnce(cell->x, cell->y);
        if (!Wait([&] { return !IsWindow(palette); })) return "the palette stays after a click on a cell";
        Click(colorWindow, kUpperButton);
        if (!Wait([&] { return !IsWindow(colorWindow) && NoteEnabled(); }))
            return "the colour window stays after 修改";
        Click(window_, kFontButton);
        HWND dialog = nullptr;
        if (!Wait([&] {
                dialog = TopLevel([&](HWND h) { return ClassOf(h) == "#32770" && GetWindow(h, GW_OWNER) == window_; });
                return dialog && SendMessageA(GetDlgItem(dialog, kFaceCombo), CB_GETCOUNT, 0, 0) > 0;
            }))
            return "no font dialog with its faces listed after 字";
        EndDialogBy(dialog, IDOK);
        if (!Wait([&] { return !IsWindow(dialog) && NoteEnabled(); })) return "the font dialog stays after OK";
        return "";
    }

    // The whole note at rest: the mouse away from it, hover looks gone.
    Shot NoteAtRest() {
        MoveMouse(1000, 740);
        Sleep(400);
        return Grab(WindowRect(window_));
    }
};

int Differing(const Shot& a, const Shot& b, int rows) {
    int n = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < a.width; ++x) n += a.At(x, y) != b.At(x, y);
    return n;
}

TEST_F(Stability, ThreeHundredRoundsOfColorWindowAndFontDialogLeaveMemoryAndLookLevel) {
    test::ExtendWatchdog(kBoundSeconds);
    const DWORD start = GetTickCount();
    const Shot designed = NoteAtRest();
    Print("at start", FootprintOf(note_.Handle()));
    for (int i = 0; i < kWarmUpCycles; ++i) ASSERT_EQ(Cycle(kApplied[i % 2]), "") << "round " << i;
    const Shot early = NoteAtRest();
    const Footprint warm = FootprintOf(note_.Handle());
    Print("after warm-up", warm);
    for (int i = kWarmUpCycles; i < kCycles; ++i) ASSERT_EQ(Cycle(kApplied[i % 2]), "") << "round " << i;
    std::printf("[   INFO   ] %d rounds in %lu ms\n", kCycles, static_cast<unsigned long>(GetTickCount() - start));
    const Shot late = NoteAtRest();
    const Footprint end = FootprintOf(note_.Handle());
    Print("at the end", end);

    // Under Wine PrivateUsage of another process reads 0 (and GetGuiResources gives 0 for both
    // counts); PagefileUsage, the process's committed memory, is the measure there.
    const bool privateKnown = warm.privateBytes != 0;
    const double before = double(privateKnown ? warm.privateBytes : warm.pagefile);
    const double after = double(privateKnown ? end.privateBytes : end.pagefile);
    EXPECT_LE(std::fabs(after - before), 1024.0 * 1024.0)
        << (privateKnown ? "private bytes" : "pagefile usage") << " before " << before << ", after " << after;
    if (warm.gdiObjects != 0) {
        // A few objects of slack for what the system caches; a leak per round would be hundreds.
        EXPECT_LE(end.gdiObjects, warm.gdiObjects + 10);
        EXPECT_LE(end.userObjects, warm.userObjects + 10);
    } else {
        // Wine counts no GUI objects of a process; the unit tests count the program's windows'
        // objects at the test executable's import table instead (HandleLeak*).
        std::printf("[   INFO   ] GDI and USER counts of another process read 0 here: not compared\n");
    }

    EXPECT_EQ(Differing(late, early, late.height), 0) << "the whole note looks as it did after the warm-up";
    EXPECT_EQ(Differing(late, designed, kStripHeight), 0) << "the strip and its buttons keep their designed look";
    const COLORREF applied = kApplied[(kCycles - 1) % 2];
    EXPECT_EQ(late.At(3, 100), applied) << "the paper";
    EXPECT_EQ(late.At(150, 150), applied) << "the text box";
    EXPECT_EQ(late.At(135, 21), kStripOlive) << "the strip";
}

}  // namespace
}  // namespace note::e2e
