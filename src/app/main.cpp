// Quenvale: the game's entry point.
#include "app/TesselApp.h"

int main() {
    CTesselApp app;
    if (app.InitInstance()) app.Run();
    return app.ExitInstance();
}
