#include "app/Program.h"

#include "windows/color/ColorWindow.h"
#include "windows/note/NoteWindow.h"

namespace note {

std::vector<WindowDescription> ProgramDescriptions() { return {NoteWindowDescription(), ColorWindowDescription()}; }

}  // namespace note
