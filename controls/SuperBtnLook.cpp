#include "controls/SuperBtnLook.h"

#include <algorithm>

namespace note {

COLORREF LightenForHot(COLORREF face) {
    const int r = GetRValue(face), g = GetGValue(face), b = GetBValue(face);
    const int d = std::min({32, 255 - r, 255 - g, 255 - b});
    return RGB(r + d, g + d, b + d);
}

ButtonColors SystemButtonColors(COLORREF face, COLORREF text) {
    ButtonColors c;
    c.NormalBack = c.FocusBack = face;
    c.HotBack = LightenForHot(face);
    c.NormalText = c.HotText = c.FocusText = text;
    return c;
}

SuperBtnLook LookFor(const SuperBtnLookSettings& s, const ButtonColors& colors, const ButtonState& state) {
    SuperBtnLook look;
    const bool standard = s.ButtonStyle == ButtonStyle::Standard3d;
    const bool flat = s.ButtonStyle == ButtonStyle::Flat;
    const bool lit = state.Hot || state.Pressed;
    look.BlackFrame = standard && (state.Focused || state.Default);
    look.RoundedPlate = lit && s.ButtonStyle == ButtonStyle::RoundedPlate;
    look.Plate = lit ? colors.HotBack : state.Focused ? colors.FocusBack : colors.NormalBack;
    if (state.Pressed) {
        if (flat && s.DrawBorder) look.Frame = ButtonFrame::Sunken3d;
        if (standard) look.Frame = ButtonFrame::Shadow1px;
    } else {
        if (state.Hot && flat && s.DrawBorder) look.Frame = ButtonFrame::Raised3d;
        if (standard) look.Frame = ButtonFrame::RaisedEdge;
    }
    look.Embossed = state.Disabled;
    look.Text = lit ? colors.HotText : state.Focused ? colors.FocusText : colors.NormalText;
    if (state.Pressed && !s.CheckBox) look.Shift = s.PressShift == PressShift::TwoDown ? POINT{0, 2} : POINT{1, 1};
    look.FocusRect = state.Focused && (standard || s.FlatFocus);
    return look;
}

RECT CentredIn(const RECT& c, const RECT& m) {
    const LONG dx = ((c.right - c.left) - (m.right - m.left)) / 2;
    const LONG dy = ((c.bottom - c.top) - (m.bottom - m.top)) / 2;
    return RECT{m.left + dx, m.top + dy, m.right + dx, m.bottom + dy};
}

ImagePick PickImage(bool hasNormal, bool hasHot, bool hasDisabled, bool checkBoxMode, const ButtonState& state) {
    if (!hasNormal && !hasHot) return ImagePick::None;
    if (state.Disabled && hasDisabled) return ImagePick::Disabled;
    const bool hot = state.Disabled || state.Pressed || (state.Hot && !checkBoxMode);
    if (hot) return hasHot ? ImagePick::Hot : ImagePick::Normal;
    return hasNormal ? ImagePick::Normal : ImagePick::Hot;
}

ImagePlacement PlaceImage(const RECT& c, SIZE image, ImageAlign align) {
    constexpr LONG kGap = 2;
    ImagePlacement p;
    p.Caption = c;
    const LONG midX = c.left + ((c.right - c.left) - image.cx) / 2;
    const LONG midY = c.top + ((c.bottom - c.top) - image.cy) / 2;
    switch (align) {
    case ImageAlign::Right:
        p.At = {c.right - kGap - image.cx, midY};
        p.Caption.right = p.At.x;
        break;
    case ImageAlign::Above:
        p.At = {midX, c.top + kGap};
        p.Caption.top = p.At.y + image.cy;
        break;
    case ImageAlign::Below:
        p.At = {midX, c.bottom - kGap - image.cy};
        p.Caption.bottom = p.At.y;
        break;
    default:
        p.At = {c.left + kGap, midY};
        p.Caption.left = p.At.x + image.cx;
        break;
    }
    return p;
}

}  // namespace note
