#pragma once
// The program itself: its windows, wired to each other, and its start gate.
#include <vector>

#include "app/SingleInstance.h"
#include "windows/ProgramServices.h"
#include "windows/WindowDescription.h"
#include "windows/note/SaveNotices.h"

namespace note {

// The program's windows in table order (the first is the start window), their handlers given
// `program` for what they ask of it.
std::vector<WindowDescription> ProgramDescriptions(ProgramServices& program);

// What a start that could not reach its note says, in a box owned by nobody (the start has no
// window): the note is open in a copy that does not answer, how long it waited, and what to do.
Notice UnansweredNotice(const std::wstring& notePath, DWORD waitedMs);

// The start gate: true when this is the note's only copy; otherwise the running copy has been
// asked to bring its note forward, and when it did not answer the start says so.
bool ClaimNote(SingleInstance& instance, const ProgramServices& program);

}  // namespace note
