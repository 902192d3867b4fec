#pragma once
// Another program's window thread watched from a thread of this process, as the person typing
// would feel it: every 5 ms a WM_NULL round trip to its window and then its EDIT's caret
// (EM_GETSEL, which costs the thread nothing, so a key shows the moment it is in the text;
// WM_GETTEXTLENGTH would cost milliseconds per MB), both timed as one round trip, so that a stall
// of that thread shows as one long round trip whichever of the two it held up.
#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

#include "bench/driver/Clock.h"

namespace note::bench {

class ThreadWatch {
public:
    struct Sample {
        double atMs;         // when the round trip began, on the watch's clock
        double roundTripMs;  // WM_NULL and EM_GETSEL there and back (SendMessageTimeout)
        DWORD caret;         // the EDIT's selection start (below 65536: typed near the start)
    };

    // Starts watching; the watch's clock starts now.
    ThreadWatch(HWND window, HWND edit);
    ~ThreadWatch();
    ThreadWatch(const ThreadWatch&) = delete;
    ThreadWatch& operator=(const ThreadWatch&) = delete;

    double NowMs() const { return clock_.ElapsedMs(); }
    // The caret as last seen.
    DWORD Caret() const { return caret_.load(); }
    // Stops watching; every sample, in order.
    std::vector<Sample> Stop();

private:
    void Run();

    HWND window_, edit_;
    Stopwatch clock_;
    std::atomic<bool> stop_{false};
    std::atomic<DWORD> caret_;
    std::vector<Sample> samples_;  // the watching thread's until it is joined
    std::thread thread_;
};

// The stall figures of the samples that began within [fromMs, toMs).
struct Stalls {
    size_t roundTrips = 0;
    double longestMs = 0, longestAtMs = 0, p99Ms = 0;
    std::vector<ThreadWatch::Sample> over100Ms;  // every round trip of more than 100 ms
    // The longest time from the end of one round trip to the start of the next (5 ms or less when
    // this process keeps its pace): a stall of the watched thread begun then would look shorter.
    double longestBlindMs = 0;
};
Stalls StallsOf(const std::vector<ThreadWatch::Sample>& samples, double fromMs = 0, double toMs = 1e300);

}  // namespace note::bench
