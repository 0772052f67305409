// Quenvale: the game's entry point.
#include "app/TesselApp.h"
#include "platform/system.h"

int main() {
    Platform::ReturnLargeBlocksToSystem();
    CTesselApp app;
    if (app.InitInstance()) app.Run();
    return app.ExitInstance();
}
