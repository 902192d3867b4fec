#pragma once
// What other windows and dialogs change on the note: its paper's colour and its ink (the text's
// colour and font). The note's handlers implement it; the colour window and the font dialog's
// handler reach the note through it and nothing else.
#include <windows.h>

#include "controls/font/FontSpec.h"

namespace note {

class NoteInk {
public:
    virtual void SetPaper(COLORREF color) = 0;  // the text box and the paper around it
    virtual void SetInk(COLORREF color) = 0;
    virtual void SetInkFont(const FontSpec& font) = 0;

protected:
    ~NoteInk() = default;
};

}  // namespace note
