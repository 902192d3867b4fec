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

}  // namespace note
