#pragma once
// The modal window that recolours the note.
#include "windows/WindowDescription.h"

namespace note {

inline const char kColorWindow[] = "ColorWindow";

WindowDescription ColorWindowDescription();

}  // namespace note
