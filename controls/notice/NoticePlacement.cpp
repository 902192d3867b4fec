#include "controls/notice/NoticePlacement.h"

namespace note {

namespace {
LONG Clamped(LONG value, LONG low, LONG high) {
    if (value > high) value = high;
    return value < low ? low : value;
}
}  // namespace

POINT NoticeOrigin(const RECT& anchor, SIZE size, const RECT& workArea) {
    POINT origin{anchor.left, anchor.bottom + kNoticeGap};
    if (origin.y + size.cy > workArea.bottom) {
        const LONG above = anchor.top - kNoticeGap - size.cy;
        // Neither below nor above: as low as it can stand while whole, over the anchor's lower part.
        origin.y = above >= workArea.top ? above : workArea.bottom - size.cy;
    }
    origin.x = Clamped(origin.x, workArea.left, workArea.right - size.cx);
    origin.y = Clamped(origin.y, workArea.top, workArea.bottom - size.cy);
    return origin;
}

std::vector<POINT> NoticeColumn(const RECT& window, const std::vector<SIZE>& sizes, const RECT& workArea) {
    std::vector<POINT> origins;
    RECT below = window;  // the lowest of the window and the notices under it
    RECT above = window;  // the highest of the window and the notices over it
    for (const SIZE& size : sizes) {
        POINT origin = NoticeOrigin(below, size, workArea);
        if (origin.y >= below.bottom) {
            below = RECT{origin.x, origin.y, origin.x + size.cx, origin.y + size.cy};
        } else if (above.top - kNoticeGap - size.cy >= workArea.top) {
            origin = POINT{Clamped(above.left, workArea.left, workArea.right - size.cx), above.top - kNoticeGap - size.cy};
            above = RECT{origin.x, origin.y, origin.x + size.cx, origin.y + size.cy};
        }
        origins.push_back(origin);
    }
    return origins;
}

}  // namespace note
