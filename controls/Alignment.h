#pragma once
// Where a control puts its caption or text, in the numbers of its HAlign and VAlign settings (and
// of a group box's CaptionAlign); each control turns them into its own styles or drawing flags.

namespace note {

enum class HAlign { Left = 0, Centre = 1, Right = 2 };
enum class VAlign { Top = 0, Centre = 1, Bottom = 2 };

}  // namespace note
