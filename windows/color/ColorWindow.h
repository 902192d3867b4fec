#pragma once
// The modal window that recolours the note.
#include <memory>

#include "controls/ColorPicker.h"
#include "windows/ProgramServices.h"
#include "windows/WindowDescription.h"
#include "windows/note/NoteInk.h"

namespace note {

inline const char kColorWindow[] = "ColorWindow";
inline const char kTextColorButton[] = "按钮2";
inline const char kTextColorPicker[] = "颜色选择器2";
inline const char kBackColorButton[] = "按钮1";
inline const char kBackColorPicker[] = "颜色选择器1";
inline const char kTextColorGroup[] = "分组框2";
inline const char kBackColorGroup[] = "分组框1";

// The two "修改" buttons' handlers: each writes its picker's colour on the note and closes the
// window. The pickers are found once, when the window is created.
class ColorHandlers {
public:
    ColorHandlers(ProgramServices& program, std::shared_ptr<NoteInk> note)
        : program_(program), note_(std::move(note)) {}

    void Created();
    void Destroying();
    void ApplyBackColor();
    void ApplyTextColor();

private:
    ProgramServices& program_;
    std::shared_ptr<NoteInk> note_;
    ColorPicker* backPicker_ = nullptr;
    ColorPicker* textPicker_ = nullptr;
};

// The colour window as data: its settings, its controls and, given its handlers, their bindings.
WindowDescription ColorWindowDescription(const std::shared_ptr<ColorHandlers>& handlers);

}  // namespace note
