#include "windows/color/ColorWindow.h"

#include "app/Application.h"
#include "controls/ColorPicker.h"
#include "controls/EditBox.h"
#include "controls/Label.h"
#include "windows/note/NoteWindow.h"

namespace note {

namespace {
WindowSettings ColorSettings() {
    WindowSettings s;
    // The blanks push "-Vantrel" well to the right of the title bar.
    s.Title = "请选择颜色" + std::string(51, ' ') + "-Vantrel";
    s.Border = BorderStyle::Fixed;
    s.Width = 380;
    s.Height = 250;
    s.Start = StartPosition::CenterScreen;
    s.BackColor = kSystemButtonFace;
    s.ControlBox = true;
    s.MinButton = false;
    s.MaxButton = false;
    s.Movable = true;
    s.ShowInTaskbar = true;
    s.DragAnywhere = false;
    s.EscCloses = true;
    s.EnterMovesFocus = false;
    return s;
}

ButtonSettings ApplyButton() {
    ButtonSettings s;
    s.Caption = "修改";
    return s;
}

ColorPickerSettings Picker(COLORREF color) {
    ColorPickerSettings s;
    s.Color = color;
    s.AllowTransparent = false;
    return s;
}

GroupBoxSettings Group(const char* caption) {
    GroupBoxSettings s;
    s.Caption = caption;
    return s;
}

COLORREF PickerColor(const char* picker) {
    return Application::Current().ControlOf<ColorPicker>(kColorWindow, picker).Color();
}
}  // namespace

WindowDescription ColorWindowDescription() {
    WindowDescription d;
    d.Name = kColorWindow;
    d.Settings = ColorSettings();
    //            name               container        left top width height visible tabstop enabled settings
    d.Controls = {
        {kTextColorButton, kTextColorGroup, 216, 48, 80, 40, true, true, true, ApplyButton()},
        {kTextColorPicker, kTextColorGroup, 16, 32, 160, 56, true, true, true, Picker(RGB(0, 0, 0))},
        {kBackColorButton, kBackColorGroup, 216, 40, 80, 40, true, true, true, ApplyButton()},
        {kBackColorPicker, kBackColorGroup, 16, 24, 160, 56, true, true, true, Picker(RGB(216, 216, 0))},
        {kTextColorGroup, "", 8, 104, 360, 112, true, false, true, Group("字体")},
        {kBackColorGroup, "", 8, 8, 360, 96, true, false, true, Group("背景")},
    };
    d.Bindings = {
        {kBackColorButton, Event::Click, ApplyBackColor},
        {kTextColorButton, Event::Click, ApplyTextColor},
    };
    return d;
}

// The picker is read once per write, so each write takes the colour as it is at that moment.
void ApplyBackColor() {
    NoteText().SetBackColor(PickerColor(kBackColorPicker));
    Application::Current().ControlOf<Label>(kNoteWindow, kNotePaper).SetBackColor(PickerColor(kBackColorPicker));
    Application::Current().RequestDestroy(kColorWindow);
}

void ApplyTextColor() {
    NoteText().SetTextColor(PickerColor(kTextColorPicker));
    Application::Current().RequestDestroy(kColorWindow);
}

}  // namespace note
