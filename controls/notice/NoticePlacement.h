#pragma once
// Where a notice stands beside the window it is about: plain arithmetic of rectangles, so a test
// reads the rule directly.
#include <windows.h>

#include <vector>

namespace note {

// The gap between a notice and what it stands beside.
inline constexpr int kNoticeGap = 4;

// The top-left corner of a notice of `size` (cx, cy) beside `anchor` (the window, or the notice
// stacked last), inside `workArea`: below the anchor with its left edge at the anchor's left edge;
// above it when there is no room below; moved in so it stays whole on the work area.
POINT NoticeOrigin(const RECT& anchor, SIZE size, const RECT& workArea);

// The top-left corners of notices of `sizes`, in order, stacked beside the window at `window`:
// below it while they fit, one under the other, then above it, one over the other, so that none
// covers the window; where neither has room left, as NoticeOrigin places it beside the last below.
std::vector<POINT> NoticeColumn(const RECT& window, const std::vector<SIZE>& sizes, const RECT& workArea);

}  // namespace note
