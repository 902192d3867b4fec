#include <windows.h>

#include "app/Application.h"
#include "app/Program.h"
#include "app/SingleInstance.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    note::Application application(note::ProgramDescriptions);
    // Outlives Run: the claim on the note ends only after the note is saved and gone.
    note::SingleInstance instance;
    application.SetStartGate([&] { return note::ClaimNote(instance, application); });
    return application.Run();
}
