#pragma once
// A drag of the note as the tests make it: the mouse moved in five equal steps while the caller
// holds the left button down.
#include <windows.h>

#include <functional>

#include "tests/driver/Driver.h"

namespace note::e2e {

// Moves the mouse from the screen point `from` by `perStep` five times; the caller presses before
// and releases after. `afterStep(step)`, when given, runs after each move (step 1 to 5): a pause,
// or a wait for the window to follow.
inline void DragInFiveSteps(POINT from, POINT perStep, const std::function<void(int step)>& afterStep = nullptr) {
    for (int step = 1; step <= 5; ++step) {
        MoveMouse(from.x + perStep.x * step, from.y + perStep.y * step);
        if (afterStep) afterStep(step);
    }
}

}  // namespace note::e2e
