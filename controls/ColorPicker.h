#pragma once
// A drop-down colour chooser: an owner-drawn button showing a swatch, opening a palette.
#include <memory>

#include "controls/Control.h"

namespace note {

struct ColorPickerSettings {
    COLORREF Color = 0;  // 0xFF000000 means transparent
    bool AllowTransparent = false;
};

}  // namespace note
