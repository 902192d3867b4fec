#pragma once
// The modal window that recolours the note.
#include "windows/WindowDescription.h"

namespace note {

inline const char kColorWindow[] = "ColorWindow";
inline const char kTextColorButton[] = "按钮2";
inline const char kTextColorPicker[] = "颜色选择器2";
inline const char kBackColorButton[] = "按钮1";
inline const char kBackColorPicker[] = "颜色选择器1";
inline const char kTextColorGroup[] = "分组框2";
inline const char kBackColorGroup[] = "分组框1";

WindowDescription ColorWindowDescription();

// Handlers of the two "修改" buttons.
void ApplyBackColor();
void ApplyTextColor();

}  // namespace note
