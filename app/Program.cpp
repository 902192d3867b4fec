#include "app/Program.h"

#include "windows/NoteWindow.h"

namespace note {

std::vector<WindowDescription> ProgramDescriptions() { return {NoteWindowDescription()}; }

}  // namespace note
