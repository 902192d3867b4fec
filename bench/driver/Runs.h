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
inline const char kBareEditClass[] = "BareEditWindow";
inline const char kBareNoteClass[] = "BareNoteWindow";

// A program that reads <program directory>内容.txt into an EDIT at the note's text box place: the
// note itself, bare_edit or bare_note.
struct TextProgram {
    std::string exe;
    const char* windowClass;
};

// Notepad's outer window size; 0 x 0 is its own default size.
struct NotepadSize {
    int width = 0, height = 0;
};

// From CreateProcess to the paper pixel showing the paper colour, in ms.
Measure StartUpRun(const std::string& exe);
// Peak and current working set in KB, once the window has painted (with the whole text, when the
// program is given one) and the program is idle.
Measure FootprintRun(const std::string& exe, const char* windowClass, const std::string& text);
// From CreateProcess to the whole text in the text box and its first line painted, in ms; then the
// text box's width in pixels, its count of lines after wrapping and its line height in pixels.
Measure TextUpRun(const TextProgram& program, const std::string& text);
// The same for notepad opening the text as a file, word wrap on.
Measure NotepadLoadRun(const std::string& text, NotepadSize size);
// The note loaded with the text, one character typed; from Esc to process exit, in ms.
Measure SaveRun(const std::string& noteExe, const std::string& text);

// Notepad's registry settings: word wrap on, the note's 14-pixel font with the face left to the
// system, and the window size; the size notepad remembers is taken back for later runs.
void SetNotepadLook(NotepadSize size);
// The window size at which notepad's edit control has the given client size (found by starting it).
NotepadSize NotepadSizeFor(int clientWidth, int clientHeight);

}  // namespace note::bench
