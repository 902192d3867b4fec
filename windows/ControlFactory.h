#pragma once
#include <memory>

#include "controls/Control.h"
#include "windows/WindowDescription.h"

namespace note {

// Makes the control a description row asks for; null when its window cannot be made.
std::unique_ptr<Control> CreateControl(const ControlSettings& settings, const ControlPlace& place);

}  // namespace note
