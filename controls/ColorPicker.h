#pragma once
// A drop-down colour chooser: an owner-drawn button showing a swatch, opening a palette.
#include <memory>
#include <string>

#include "controls/Control.h"

namespace note {

struct ColorPickerSettings {
    COLORREF Color = 0;  // kTransparentColor means transparent
    bool AllowTransparent = false;
};

// The parts of a closed picker inside its item rectangle.
struct PickerParts {
    RECT Arrow;
    RECT Swatch;
};
int PickerArrowWidth();
PickerParts PickerPartsOf(RECT item, int edgeX, int edgeY, int arrowWidth);

class ColorPicker : public Control {
public:
    static std::unique_ptr<ColorPicker> Create(const ControlPlace& place, const ColorPickerSettings& settings);

    COLORREF Color() const { return color_; }

    COLORREF ShownColor() const { return shown_; }
    bool DroppedDown() const { return droppedDown_; }
    // The palette window while dropped down, otherwise null.
    HWND PaletteHandle() const { return palette_; }

    bool OnDrawItem(const DRAWITEMSTRUCT& item) override;

private:
    explicit ColorPicker(const ColorPickerSettings& settings);
    LRESULT OnSubclassedMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OpenPalette();
    void OnEnded(bool withChoice, COLORREF color);
    void Draw(const DRAWITEMSTRUCT& item) const;
    void DrawCaption(HDC dc, RECT swatch, bool disabled) const;

    COLORREF color_;
    COLORREF shown_;
    bool droppedDown_ = false;
    COLORREF captionColor_;
    std::string transparentText_;
    int arrowWidth_ = 0;
    HWND palette_ = nullptr;
};

}  // namespace note
