#pragma once
// A passive, self-painted rectangle with an optional caption.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "controls/Alignment.h"
#include "controls/ChildWindow.h"
#include "controls/Control.h"
#include "controls/drawing/Gradient.h"
#include "controls/font/StoredFont.h"
#include "win/BoundWindow.h"
#include "win/Colors.h"
#include "win/GdiObject.h"

namespace note {

// The values are the settings' numbers.
enum class TextEffect { None = 0, Engraved = 1, Embossed = 2, Shadow = 3 };
enum class PicturePlacement { TopLeft = 0, Tiled = 1, Centred = 2 };

struct LabelSettings {
    std::string Caption;
    note::TextEffect TextEffect = note::TextEffect::None;
    ControlBorder Border = ControlBorder::None;  // GradientFrame: painted in FrameColors, FrameWidth wide
    int FrameWidth = 5;
    std::array<COLORREF, 3> FrameColors{kEmptySlot, kEmptySlot, kEmptySlot};
    Bytes Font;
    COLORREF TextColor = 0;
    COLORREF BackColor = kSystemButtonFace;
    Bytes Picture;
    PicturePlacement PictureMode = PicturePlacement::TopLeft;
    note::GradientMode GradientMode = note::GradientMode::None;
    std::array<COLORREF, 3> GradientColors{kEmptySlot, kEmptySlot, kEmptySlot};
    note::HAlign HAlign = note::HAlign::Left;
    note::VAlign VAlign = note::VAlign::Top;
    bool WordWrap = false;
};

// The DrawTextA format of a caption: never a prefix, the alignment, one line unless wrapping.
UINT LabelTextFormat(HAlign hAlign, VAlign vAlign, bool wordWrap);

// The extra copy a text effect draws before the caption, and where the caption itself goes.
struct TextEffectPasses {
    bool Extra = false;
    COLORREF ExtraColor = 0;
    POINT ExtraShift{0, 0};
    POINT CaptionShift{0, 0};
};
TextEffectPasses PassesFor(TextEffect effect);

// Where a picture of the given size is drawn in r at the top-left corner or centred (halves truncated
// toward zero); a tiled picture fills r from its top-left corner.
RECT PictureRect(const RECT& r, SIZE picture, PicturePlacement placement);

// Its own window class is bound through the control binding, so the control base finds a label and
// unhooks it like any other control.
class Label : public Control, public BoundWindow<Label> {
public:
    using Control::FromHandle;
    static std::unique_ptr<Label> Create(const ControlPlace& place, const LabelSettings& settings);

    bool IsDragHandle() const override { return true; }
    bool RaisesEvents() const override { return false; }

    // The only setting written at run time: the note's paper takes the colour window's choice.
    void SetBackColor(COLORREF color);

private:
    struct DecodedPicture {
        Bitmap bitmap;
        SIZE size{};
    };

    friend class BoundWindow<Label>;
    static constexpr const char* kClassName = kOwnClassName;

    explicit Label(const LabelSettings& settings) : settings_(settings) {}
    static ClassLook Look();
    static void Bind(HWND hwnd, Label* self) { self->Attach(hwnd); }
    static void Unbind(HWND hwnd) { Untie(hwnd); }
    // Its own class's procedure knows the kind: no need to ask the class, as FromHandle does.
    static Label* Bound(HWND hwnd) { return static_cast<Label*>(WindowBinding<Control>::Bound(hwnd)); }
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void OnPaint();
    // Draws the picture into r and takes what it covers out of g; false when it cannot be decoded.
    bool DrawPicture(HDC dc, const RECT& r, HRGN g);
    void DrawCaption(HDC dc, const RECT& r);
    void ApplyBorder();

    LabelSettings settings_;
    std::optional<DecodedPicture> picture_;
};

}  // namespace note
