#pragma once
// Every event a window or one of its controls raises; a window's bindings name them.

namespace note {

// A control's events reach its window through the control's event sink, and from there the bound
// handler, like the window's own.
// Closing: a close by the user (a close request it agreed to, or RequestDestroy) is about to
// destroy the window, which is still whole and on screen; not raised at the end of the session.
// Bound as a query, its answer false keeps the window open.
enum class Event {
    Created, CanClose, Closing, Destroying, Moved, Resized, SessionEnding,  // the window's
    Click, GotFocus, LostFocus, Changed                                     // a control's
};

}  // namespace note
