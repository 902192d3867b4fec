#pragma once
// The note: the program's start window.
#include <memory>

#include "windows/WindowDescription.h"
#include "windows/note/NoteControls.h"

namespace note {

class NoteHandlers;

// The note window as data: its settings, its controls and, given its handlers, their bindings.
WindowDescription NoteWindowDescription(const std::shared_ptr<NoteHandlers>& handlers);

}  // namespace note
