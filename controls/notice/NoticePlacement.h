#pragma once
// Where a notice stands beside the window it is about: plain arithmetic of rectangles, so a test
// reads the rule directly.
#include <windows.h>

namespace note {

// The gap between a notice and what it stands beside.
inline constexpr int kNoticeGap = 4;

// The top-left corner of a notice of `size` (cx, cy) beside `anchor` (the window, or the notice
// stacked last), inside `workArea`: below the anchor with its left edge at the anchor's left edge;
// above it when there is no room below; moved in so it stays whole on the work area.
POINT NoticeOrigin(const RECT& anchor, SIZE size, const RECT& workArea);

}  // namespace note
