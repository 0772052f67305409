#include "app/TesselApp.h"

#include "debug/DebugManager.h"
#include "platform/system.h"
#include "platform/window.h"

namespace {

CTesselApp* g_app = nullptr;

}  // namespace

CTesselApp::CTesselApp() { g_app = this; }

CTesselApp::~CTesselApp() {
    m_mainFrame.reset();
    if (g_app == this) g_app = nullptr;
}

CMainFrame* CTesselApp::GetMainFrame() {
    return g_app && g_app->m_mainFrame && g_app->m_mainFrame->IsAlive() ? g_app->m_mainFrame.get()
                                                                        : nullptr;
}

Platform::SingleInstance::FolderHold CTesselApp::HoldSaveFolder(const std::string& folderNative) {
    if (!g_app || !g_app->m_instanceLock) return {};
    auto hold = g_app->m_instanceLock->HoldFolder(folderNative, kTitle);
    if (hold.outcome == Platform::SingleInstance::FolderHold::Outcome::kHeldElsewhere)
        g_app->m_steppedAside = true;
    return hold;
}

bool CTesselApp::InitInstance() {
    Platform::SingleInstance::Unreached unreached;
    m_instanceLock =
        Platform::SingleInstance::Acquire(std::string(kGuid) + kTitle, kTitle, &unreached);
    if (m_instanceLock) return CreateMainFrame();
    // The running instance was asked to come forward. When it could not be, nothing would
    // show, and the player would not know why the game did not start. The settings are not
    // read yet: the text is the application's own.
    if (!unreached.reason.empty())
        Platform::ShowMessageBoxUtf8(kTitle,
                                     "このゲームはすでに起動しているため、起動できません。\n"
                                     "起動中のゲームを前に出せなかった理由は次のとおりです。\n" +
                                         unreached.address + "\n(" + unreached.reason + ")",
                                     Platform::MessageBoxIcon::Stop);
    return false;
}

bool CTesselApp::CreateMainFrame() {
    // The frame is the main window before its window exists: the engine starts inside its
    // creation and already finds it.
    m_mainFrame = std::make_unique<CMainFrame>();
    if (!m_mainFrame->Create(kTitle)) {
        // The player has been told why, by whatever stopped the start; a start that left the
        // save folder to the game already running on it ends as a second instance does.
        m_exitCode = m_steppedAside ? 0 : 1;
        return false;
    }
    m_mainFrame->Show();
    return true;
}

void CTesselApp::Run() {
    while (CMainFrame* frame = GetMainFrame()) {
        Platform::PumpEvents(frame->GetView().GetTimeUntilNextFrame());
        for (const std::string& title : m_instanceLock->TakeRaiseRequests())
            if (CMainFrame* alive = GetMainFrame()) alive->OnRaiseRequest(title);
        OnIdle();
    }
}

bool CTesselApp::OnIdle() {
    if (Debug::DebugManager* debug = Debug::DebugManager::GetInstance()) debug->OnIdle();
    if (CMainFrame* frame = GetMainFrame()) frame->GetView().Step();
    return true;
}

int CTesselApp::ExitInstance() {
    m_mainFrame.reset();
    m_instanceLock.reset();
    return m_exitCode;
}
