#include "app/ChildView.h"

#include <boost/archive/archive_exception.hpp>
#include <exception>

#include "app/MainFrame.h"
#include "debug/DebugManager.h"
#include "drawing/DirectXGraphics.h"
#include "input/InputManager.h"
#include "io/FileManager.h"
#include "platform/clock.h"
#include "platform/system.h"
#include "platform/window.h"
#include "scenes/SceneManager.h"
#include "setting/SettingManager.h"
#include "utility/TextConversion.h"

namespace {

std::string BadSettingsText() {
    return Utility::Utf8ToString("設定ファイルが不正です。修正してから再度起動してください。");
}

}  // namespace

CChildView::CChildView() = default;

CChildView::~CChildView() = default;

bool CChildView::OnCreate(CMainFrame& frame) { return StartEngine(frame); }

void CChildView::OnDestroy() { StopEngine(); }

bool CChildView::StartEngine(CMainFrame& frame) {
    m_fileManager = std::make_unique<IO::FileManager>();

    m_settingManager = std::make_unique<Setting::SettingManager>();
    try {
        m_settingManager->Load();
    } catch (const boost::archive::archive_exception& e) {
        const std::string text = BadSettingsText() + "\nError Message:" + e.what() +
                                 "\nError Code:" + std::to_string(e.code);
        Platform::ShowMessageBox(frame.GetTitle(), text, Platform::MessageBoxIcon::Stop);
    } catch (const std::exception&) {
        Platform::ShowMessageBox(frame.GetTitle(), BadSettingsText(),
                                 Platform::MessageBoxIcon::Stop);
    }
    const Setting::SystemSetting& system = m_settingManager->m_systemSetting;
    frame.SetTitle(system.window.title);

    // Settings that could not be read leave no game size: draw at the window's own size, as
    // the settings box has already told the player.
    int width = system.window.size.width, height = system.window.size.height;
    if (width <= 0 || height <= 0) {
        width = CMainFrame::kClientWidth;
        height = CMainFrame::kClientHeight;
    }
    // Without a device every frame would be a blank window.
    m_graphics = std::make_unique<Drawing::DirectXGraphics>();
    if (m_graphics->Initialize(frame.GetWindow(), width, height) != 1) {
        CMainFrame::TellNoGameScreen(frame.GetTitle());
        return false;
    }
    // Start-up goes on whatever input reports: a device that failed gives no events.
    m_inputManager = std::make_unique<Input::InputManager>();
    m_inputManager->Initialize(frame.GetWindow());

    m_sceneManager = std::make_unique<Scenes::SceneManager>();
    if (!m_sceneManager->Initialize()) return false;  // the player has been told why

    // Started after the scene manager, so that its start-up is not counted against the
    // first frame.
    if (!m_fpsManager.Start(system.gameFps))
        Debug::DebugManager::Log("SystemSetting.gameFps is " + std::to_string(system.gameFps) +
                                 "; running at 60 frames per second\n");
    return true;
}

void CChildView::StopEngine() {
    if (m_sceneManager) m_sceneManager->Shutdown();
    m_sceneManager.reset();
    m_inputManager.reset();
    if (m_graphics) m_graphics->Release();
    m_graphics.reset();
    m_settingManager.reset();
    m_fileManager.reset();
    m_frameWait.reset();
}

template <typename Work>
void CChildView::Guarded(const char* what, Work work) {
    try {
        work();
    } catch (const std::exception& e) {
        Debug::DebugManager::Log(std::string(what) + " aborted: " + e.what() + "\n");
    } catch (...) {
        Debug::DebugManager::Log(std::string(what) + " aborted by an unknown exception\n");
    }
}

void CChildView::Step() {
    // A failed frame ends here; the next one runs as usual.
    Guarded("frame", [this] {
        if (!m_fpsManager.CheckFrame()) return;
        m_frameWait.reset();
        m_frameWait.emplace();
        m_inputManager->Update();
        const std::uint32_t now = Platform::GetMilliseconds();
        if (now - m_fpsManager.m_secondStart >= 1000) {
            m_fpsManager.m_secondStart = now;
            m_fpsManager.m_framesThisSecond = 0;
        }
        m_sceneManager->Update();
        m_sceneManager->Draw();
        m_fpsManager.EndFrame();
    });
}

void CChildView::ReadInputBeforeEnd() {
    if (!m_inputManager) return;
    Guarded("input before the end", [this] {
        Platform::CollectPendingEvents();
        m_inputManager->Update();
    });
}
