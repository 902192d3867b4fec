#include "bench/driver/ThreadWatch.h"

#include "bench/driver/Stats.h"

namespace note::bench {

namespace {
constexpr double kEveryMs = 5;
// Long enough for any stall measured here; a window that never answers ends the watch's sample.
constexpr UINT kRoundTripBoundMs = 60000;

DWORD CaretOf(HWND edit) {
    DWORD_PTR selection = 0;
    if (!SendMessageTimeoutA(edit, EM_GETSEL, 0, 0, SMTO_NORMAL, kRoundTripBoundMs, &selection)) return 0;
    return LOWORD(selection);
}
}  // namespace

ThreadWatch::ThreadWatch(HWND window, HWND edit) : window_(window), edit_(edit), caret_(CaretOf(edit)) {
    clock_.Restart();
    thread_ = std::thread([this] { Run(); });
}

ThreadWatch::~ThreadWatch() { Stop(); }

std::vector<ThreadWatch::Sample> ThreadWatch::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return samples_;
}

void ThreadWatch::Run() {
    samples_.reserve(16384);
    double next = NowMs();
    while (!stop_) {
        double at = NowMs();
        DWORD_PTR ignored = 0;
        SendMessageTimeoutA(window_, WM_NULL, 0, 0, SMTO_NORMAL, kRoundTripBoundMs, &ignored);
        DWORD caret = CaretOf(edit_);
        double roundTrip = NowMs() - at;
        caret_ = caret;
        samples_.push_back(Sample{at, roundTrip, caret});
        // Every 5 ms from the last start; after a stall the next one goes at once, with no catching up.
        next += kEveryMs;
        double now = NowMs();
        if (now < next) Sleep(static_cast<DWORD>(next - now + 0.5));
        else next = now;
    }
}

Stalls StallsOf(const std::vector<ThreadWatch::Sample>& samples, double fromMs, double toMs) {
    Stalls s;
    std::vector<double> trips;
    const ThreadWatch::Sample* previous = nullptr;
    for (const ThreadWatch::Sample& sample : samples) {
        if (sample.atMs < fromMs || sample.atMs >= toMs) continue;
        if (previous && sample.atMs - (previous->atMs + previous->roundTripMs) > s.longestBlindMs)
            s.longestBlindMs = sample.atMs - (previous->atMs + previous->roundTripMs);
        previous = &sample;
        trips.push_back(sample.roundTripMs);
        if (sample.roundTripMs > s.longestMs) {
            s.longestMs = sample.roundTripMs;
            s.longestAtMs = sample.atMs;
        }
        if (sample.roundTripMs > 100) s.over100Ms.push_back(sample);
    }
    s.roundTrips = trips.size();
    s.p99Ms = Quantile(trips, 0.99);
    return s;
}

}  // namespace note::bench
