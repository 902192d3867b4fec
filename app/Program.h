#pragma once
#include <vector>

#include "windows/WindowDescription.h"

namespace note {

// The program's windows in table order; the first is the start window.
std::vector<WindowDescription> ProgramDescriptions();

}  // namespace note
