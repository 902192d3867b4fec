#pragma once
// The program itself: its windows, wired to each other, and its start gate.
#include <vector>

#include "app/SingleInstance.h"
#include "windows/ProgramServices.h"
#include "windows/WindowDescription.h"

namespace note {

// The program's windows in table order (the first is the start window), their handlers given
// `program` for what they ask of it.
std::vector<WindowDescription> ProgramDescriptions(ProgramServices& program);

// The start gate: true when this is the note's only copy; otherwise the running copy has been
// asked to bring its note forward.
bool ClaimNote(SingleInstance& instance, const ProgramServices& program);

}  // namespace note
