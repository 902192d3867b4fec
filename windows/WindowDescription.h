#pragma once
// A window as data: its own settings, its controls in description order, its event bindings.
#include <windows.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "controls/Button.h"
#include "controls/ColorPicker.h"
#include "controls/CommonDlg.h"
#include "controls/EditBox.h"
#include "controls/Event.h"
#include "controls/GroupBox.h"
#include "controls/Label.h"
#include "controls/SuperBtn.h"
#include "win/Colors.h"

namespace note {

enum class BorderStyle { None, Fixed };  // Fixed: a frame that does not size, with a title bar
enum class StartPosition { Manual, CenterScreen };
enum class StartState { Normal, Minimized, Maximized };

struct WindowSettings {
    std::string Title;
    BorderStyle Border = BorderStyle::Fixed;
    int Left = 50;
    int Top = 50;
    int Width = 0;  // outer size
    int Height = 0;
    StartPosition Start = StartPosition::CenterScreen;
    StartState State = StartState::Normal;
    bool Visible = true;
    COLORREF BackColor = kSystemButtonFace;
    bool ControlBox = true;
    bool MinButton = false;
    bool MaxButton = false;
    bool ShowInTaskbar = true;
    bool DragAnywhere = false;
    bool EscCloses = false;
    bool EnterMovesFocus = false;
    bool AlwaysOnTop = false;
};

using ControlSettings = std::variant<EditBoxSettings, LabelSettings, SuperBtnSettings, CommonDlgSettings,
                                     ColorPickerSettings, ButtonSettings, GroupBoxSettings>;

struct ControlDescription {
    std::string Name;
    std::string Container;  // a group box of the same window, or empty for the window itself
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = true;
    bool TabStop = false;
    bool Enabled = true;
    ControlSettings Settings;
};

struct EventBinding {
    std::string Source;  // a control's name, or the window's own name for its events
    Event On = Event::Click;
    std::function<void()> Handler;
    std::function<bool()> Query;  // instead of Handler, for events whose raiser takes an answer
};

struct WindowDescription {
    std::string Name;
    WindowSettings Settings;
    std::vector<ControlDescription> Controls;
    std::vector<EventBinding> Bindings;
};

}  // namespace note
