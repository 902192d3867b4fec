#include "windows/color/ColorWindow.h"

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
}  // namespace

WindowDescription ColorWindowDescription(const std::shared_ptr<ColorHandlers>& handlers) {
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
    if (!handlers) return d;
    d.Bindings = {
        {kColorWindow, Event::Created, [handlers] { handlers->Created(); }},
        {kColorWindow, Event::Destroying, [handlers] { handlers->Destroying(); }},
        {kBackColorButton, Event::Click, [handlers] { handlers->ApplyBackColor(); }},
        {kTextColorButton, Event::Click, [handlers] { handlers->ApplyTextColor(); }},
    };
    return d;
}

void ColorHandlers::Created() {
    backPicker_ = &program_.ControlOf<ColorPicker>(kColorWindow, kBackColorPicker);
    textPicker_ = &program_.ControlOf<ColorPicker>(kColorWindow, kTextColorPicker);
}

void ColorHandlers::Destroying() {
    backPicker_ = nullptr;
    textPicker_ = nullptr;
}

// The picker is read at each write, so the write takes the colour as it is at that moment.
void ColorHandlers::ApplyBackColor() {
    if (backPicker_) note_->SetPaper(backPicker_->Color());
    program_.RequestDestroy(kColorWindow);
}

void ColorHandlers::ApplyTextColor() {
    if (textPicker_) note_->SetInk(textPicker_->Color());
    program_.RequestDestroy(kColorWindow);
}

}  // namespace note
