/*
 * Turns a settings variant into a control by overload resolution: the type held by the variant
 * picks a Make, which passes place and settings on to that control class's Create. A new kind of
 * control needs both a settings type in the variant and a Make here.
 */
#include "windows/ControlFactory.h"

namespace note {

namespace {
std::unique_ptr<Control> Make(const ControlPlace& place, const EditBoxSettings& s) { return EditBox::Create(place, s); }
std::unique_ptr<Control> Make(const ControlPlace& place, const ColorPickerSettings& s) {
    return ColorPicker::Create(place, s);
}
std::unique_ptr<Control> Make(const ControlPlace& place, const LabelSettings& s) { return Label::Create(place, s); }
std::unique_ptr<Control> Make(const ControlPlace& place, const SuperBtnSettings& s) { return SuperBtn::Create(place, s); }
std::unique_ptr<Control> Make(const ControlPlace& place, const CommonDlgSettings& s) { return CommonDlg::Create(place, s); }
std::unique_ptr<Control> Make(const ControlPlace& place, const ButtonSettings& s) { return Button::Create(place, s); }
std::unique_ptr<Control> Make(const ControlPlace& place, const GroupBoxSettings& s) { return GroupBox::Create(place, s); }
}  // namespace

// A settings type of the variant without a maker above finds no Make and does not compile.

std::unique_ptr<Control> CreateControl(const ControlSettings& settings, const ControlPlace& place) {
    // The lambda is instantiated for each alternative, so a variant holding LabelSettings reaches
    // Label::Create without a type switch. A null from Create goes back to the caller unchanged.
    return std::visit([&](const auto& s) { return Make(place, s); }, settings);
}

}  // namespace note
