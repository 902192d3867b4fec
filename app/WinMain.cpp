#include <windows.h>

#include "app/Application.h"
#include "app/Program.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    note::Application application(note::ProgramDescriptions());
    return application.Run();
}
