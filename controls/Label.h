#pragma once
// A passive, self-painted rectangle with an optional caption.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "controls/Control.h"
#include "controls/font/StoredFont.h"
#include "win/BoundWindow.h"
#include "win/Colors.h"
#include "win/GdiObject.h"

namespace note {

// The values are the settings' numbers; 1 to 5 add the same frame styles as a text box's Border.
enum class LabelBorder {
    None = 0,
    Sunken = 1,
    Raised = 2,
    ShallowSunken = 3,
    Framed = 4,
    SingleLine = 5,
    GradientFrame = 6  // painted in FrameColors, FrameWidth wide
};
enum class PicturePlacement { TopLeft = 0, Tiled = 1, Centred = 2 };

struct LabelSettings {
    std::string Caption;
    int TextEffect = 0;  // 0 none, 1 engraved, 2 embossed, 3 shadow
    LabelBorder Border = LabelBorder::None;
    int FrameWidth = 5;
    std::array<COLORREF, 3> FrameColors{kEmptySlot, kEmptySlot, kEmptySlot};
    Bytes Font;
    COLORREF TextColor = 0;
    COLORREF BackColor = kSystemButtonFace;
    Bytes Picture;
    PicturePlacement PictureMode = PicturePlacement::TopLeft;
    int GradientMode = 0;  // 0 none, 1 to 8 (see controls/drawing/Gradient.h)
    std::array<COLORREF, 3> GradientColors{kEmptySlot, kEmptySlot, kEmptySlot};
    int HAlign = 0;  // 0 left, 1 centre, 2 right
    int VAlign = 0;  // 0 top, 1 centre, 2 bottom
    bool WordWrap = false;
};

// The DrawTextA format of a caption: never a prefix, the alignment, one line unless wrapping.
UINT LabelTextFormat(int hAlign, int vAlign, bool wordWrap);

// The extra copy a text effect draws before the caption, and where the caption itself goes.
struct TextEffectPasses {
    bool Extra = false;
    COLORREF ExtraColor = 0;
    POINT ExtraShift{0, 0};
    POINT CaptionShift{0, 0};
};
TextEffectPasses PassesFor(int textEffect);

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

    const LabelSettings& Settings() const { return settings_; }
    const std::string& Caption() const { return settings_.Caption; }
    int TextEffect() const { return settings_.TextEffect; }
    // Border and PictureMode read back in the numbers their setters take.
    int Border() const { return static_cast<int>(settings_.Border); }
    int FrameWidth() const { return settings_.FrameWidth; }
    const Bytes& Font() const { return settings_.Font; }
    COLORREF TextColor() const { return settings_.TextColor; }
    COLORREF BackColor() const { return settings_.BackColor; }
    const Bytes& Picture() const { return settings_.Picture; }
    int PictureMode() const { return static_cast<int>(settings_.PictureMode); }
    int GradientMode() const { return settings_.GradientMode; }
    int HAlign() const { return settings_.HAlign; }
    int VAlign() const { return settings_.VAlign; }
    bool WordWrap() const { return settings_.WordWrap; }

    // Part of the label's settings interface; no window of this program changes the caption at run time.
    void SetCaption(const std::string& caption);
    void SetTextEffect(int value);
    void SetBorder(int value);
    void SetFrameWidth(int value);
    void SetFrameColors(const std::array<COLORREF, 3>& colors);
    void SetFont(const Bytes& font);
    void SetTextColor(COLORREF color);
    void SetBackColor(COLORREF color);
    void SetPicture(const Bytes& picture);
    void SetPictureMode(int value);
    void SetGradientMode(int value);
    void SetGradientColors(const std::array<COLORREF, 3>& colors);
    void SetHAlign(int value);
    void SetVAlign(int value);
    // Part of the label's settings interface too; no window of this program changes it at run time.
    void SetWordWrap(bool value);

private:
    struct DecodedPicture {
        Bitmap bitmap;
        SIZE size{};
    };

    friend class BoundWindow<Label>;
    static constexpr char kClassName[] = "NoteLabel";

    explicit Label(const LabelSettings& settings) : settings_(settings) {}
    static ClassLook Look();
    static void Bind(HWND hwnd, Label* self) { self->Attach(hwnd); }
    static void Unbind(HWND hwnd) { Untie(hwnd); }
    static Label* Bound(HWND hwnd) { return static_cast<Label*>(Control::FromHandle(hwnd)); }
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void OnPaint();
    // Draws the picture into r and takes what it covers out of g; false when it cannot be decoded.
    bool DrawPicture(HDC dc, const RECT& r, HRGN g);
    void DrawCaption(HDC dc, const RECT& r);
    void ApplyBorder();
    void Repaint();
    // Takes a new value of a setting that only changes how the label paints.
    template <typename T>
    void Change(T& setting, const T& value) {
        setting = value;
        Repaint();
    }

    LabelSettings settings_;
    std::optional<DecodedPicture> picture_;
};

}  // namespace note
