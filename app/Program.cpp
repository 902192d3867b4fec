#include "app/Program.h"

#include "windows/ColorWindow.h"
#include "windows/NoteWindow.h"

namespace note {

std::vector<WindowDescription> ProgramDescriptions() { return {NoteWindowDescription(), ColorWindowDescription()}; }

}  // namespace note
