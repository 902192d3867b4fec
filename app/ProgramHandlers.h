#pragma once
// The two smallest handlers of the note, made of nothing but the application's own operations.
namespace note {

void CloseNote();
void OpenColorWindow();

}  // namespace note
