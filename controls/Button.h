#pragma once
// A standard Windows push button.
#include <windows.h>

#include <memory>
#include <string>

#include "controls/Alignment.h"
#include "controls/Control.h"
#include "controls/font/StoredFont.h"
#include "win/GdiObject.h"

namespace note {

// The values are the setting's numbers.
enum class ButtonKind { Ordinary = 0, Default = 1 };  // Default: the default push button

struct ButtonSettings {
    std::string Caption;
    ButtonKind Kind = ButtonKind::Ordinary;
    note::HAlign HAlign = note::HAlign::Centre;
    note::VAlign VAlign = note::VAlign::Centre;
    Bytes Picture;
    Bytes Font;
};

// The BUTTON styles a set of settings asks for, before the window's own styles are added.
DWORD ButtonWindowStyle(const ButtonSettings& settings);

class Button : public Control {
public:
    static std::unique_ptr<Button> Create(const ControlPlace& place, const ButtonSettings& settings);

    bool OnCommand(WORD code) override;
    bool IsDefaultButton() const override { return settings_.Kind == ButtonKind::Default; }
    void Click() override;

private:
    explicit Button(const ButtonSettings& settings) : settings_(settings) {}
    void ApplyPicture();

    ButtonSettings settings_;
    Font font_;
    Bitmap bitmap_;
    IconHandle icon_;
};

}  // namespace note
