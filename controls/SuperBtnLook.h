#pragma once
// What a super button looks like in a given state, as plain data, so the drawing code only
// carries it out and tests can read every state's plate, frame and caption directly.
#include <windows.h>

namespace note {

struct ButtonColors {
    COLORREF NormalText = 0, NormalBack = 0;
    COLORREF HotText = 0, HotBack = 0;
    COLORREF FocusText = 0, FocusBack = 0;
};

// Each of red, green and blue raised by the same d = min(32, 255 - r, 255 - g, 255 - b).
COLORREF LightenForHot(COLORREF face);
// The six colours taken from the system's button face and button text colours.
ButtonColors SystemButtonColors(COLORREF face, COLORREF text);

enum class ButtonFrame {
    None,
    Raised3d,   // thin: highlight top and left, shadow right and bottom
    Sunken3d,   // thin: shadow top and left, highlight right and bottom
    Shadow1px,  // a plain frame in the shadow colour (a pressed standard button)
    RaisedEdge  // the two-pixel edge of a standard button at rest
};

struct ButtonState {
    bool Hot = false;
    bool Pressed = false;  // in check-box mode also while checked
    bool Focused = false;
    bool Disabled = false;
    bool Default = false;
};

// The values are the settings' numbers.
enum class ButtonStyle { Flat = 0, Standard3d = 1, RoundedPlate = 2 };  // RoundedPlate: flat, a rounded plate when lit
enum class PressShift { RightAndDown = 0, TwoDown = 1 };  // of the caption while pressed: one right and one down, or two down
enum class ImageAlign { Left = 0, Right = 1, Above = 2, Below = 3 };  // of the image, beside the caption

// Flat buttons, with or without the rounded plate, light up under the mouse; a standard one never does.
inline bool LightsUp(ButtonStyle style) { return style == ButtonStyle::Flat || style == ButtonStyle::RoundedPlate; }

struct SuperBtnLookSettings {
    note::ButtonStyle ButtonStyle = note::ButtonStyle::Flat;
    bool DrawBorder = true;
    bool FlatFocus = false;
    note::PressShift PressShift = note::PressShift::RightAndDown;
    bool CheckBox = false;
};

struct SuperBtnLook {
    bool BlackFrame = false;    // standard style, focused or default: R shrinks by one inside it
    bool RoundedPlate = false;  // rounded style under the mouse or pressed
    COLORREF Plate = 0;
    ButtonFrame Frame = ButtonFrame::None;
    bool Embossed = false;  // disabled: highlight copy one pixel right and down, then shadow
    COLORREF Text = 0;      // when not embossed
    POINT Shift{0, 0};      // of the caption rectangle
    bool FocusRect = false;
};

SuperBtnLook LookFor(const SuperBtnLookSettings& style, const ButtonColors& colors, const ButtonState& state);

// The measured caption rectangle m moved to the centre of c, each half truncated toward zero.
RECT CentredIn(const RECT& c, const RECT& m);

enum class ImagePick { None, Normal, Hot, Disabled };
ImagePick PickImage(bool hasNormal, bool hasHot, bool hasDisabled, bool checkBoxMode, const ButtonState& state);

// Where an image of the given size goes in the caption rectangle c, and what is left of c for the
// caption.
struct ImagePlacement {
    POINT At{0, 0};
    RECT Caption{};
};
ImagePlacement PlaceImage(const RECT& c, SIZE image, ImageAlign align);

}  // namespace note
