// The application: allows one running instance, creates the main frame, turns idle time
// into frames and undoes its start-up at exit.
#pragma once

#include <memory>
#include <string>

#include "app/MainFrame.h"
#include "platform/system.h"

class CTesselApp {
public:
    // Written in the windows' title bars and used to find the running instance.
    static constexpr const char* kTitle = "QUENVALE -HOLLOW LANTERNS-";
    static constexpr const char* kGuid = "{3A7C19E2-5B4D-4F60-9E1A-6D2B8C4F07A5}";

    CTesselApp();
    ~CTesselApp();
    CTesselApp(const CTesselApp&) = delete;
    CTesselApp& operator=(const CTesselApp&) = delete;

    // False when the process is to end at once (another instance runs, no window).
    bool InitInstance();
    // Creates and shows the main window, which starts the engine; false, after the player
    // was told, without a window or a graphics device or when the save data cannot be used.
    bool CreateMainFrame();
    // The frame loop: handles window events, waiting for them only until the next frame is
    // due, and runs frames; returns when the main window has closed.
    void Run();
    // One idle pass: the next frame when it is due.
    bool OnIdle();
    // The process's exit status: non-zero when the game could not start.
    int ExitInstance();

    // The application's main window, or null when there is none.
    static CMainFrame* GetMainFrame();
    // One running game per save folder (native), whatever runtime folder each start has.
    // When another process holds it (which was asked to come forward), the start is to end as
    // a second instance does. Held without an application (tests).
    static Platform::SingleInstance::FolderHold HoldSaveFolder(const std::string& folderNative);

private:
    std::unique_ptr<Platform::SingleInstance> m_instanceLock;
    std::unique_ptr<CMainFrame> m_mainFrame;
    int m_exitCode = 0;
    bool m_steppedAside = false;  // another process holds the save folder
};
