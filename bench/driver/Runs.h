#pragma once
// One measured run of a program: each starts it from a fresh scratch directory, measures one thing,
// closes it and checks that it did what the measurement assumes.
#include <string>
#include <vector>

namespace note::bench {

struct Measure {
    std::vector<double> values;  // one per metric of the comparison
    std::string error;           // why the run could not be measured; empty when it was
};

// Window classes the runs look for.
inline const char kNoteClass[] = "NoteFormWindow";
inline const char kBareClass[] = "BareWindow";

// From CreateProcess to the paper pixel showing the paper colour, in ms.
Measure StartUpRun(const std::string& exe);
// Peak and current working set in KB, once the window has painted and the program is idle.
Measure FootprintRun(const std::string& exe);
// From CreateProcess to the whole text in the note's text box and its first line painted, in ms;
// then the text box's width in pixels and its count of lines after wrapping.
Measure NoteLoadRun(const std::string& noteExe, const std::string& text);
// From CreateProcess to notepad's edit control holding the whole text, in ms; width and lines.
// A window width of 0 is notepad's own default size; any other is set before notepad starts.
Measure NotepadLoadRun(const std::string& text, int windowWidth = 0);
// The note loaded with the text, one character typed; from Esc to process exit, in ms.
Measure SaveRun(const std::string& noteExe, const std::string& text);

}  // namespace note::bench
