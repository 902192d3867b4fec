#pragma once
// A standard Windows push button.
#include <memory>
#include <string>

#include "controls/Control.h"
#include "controls/StoredFont.h"

namespace note {

struct ButtonSettings {
    std::string Caption;
    int Kind = 0;    // 0 ordinary, 1 default button
    int HAlign = 1;  // 0 left, 1 centre, 2 right
    int VAlign = 1;  // 0 top, 1 centre, 2 bottom
    Bytes Picture;
    Bytes Font;
};

}  // namespace note
