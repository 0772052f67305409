#include "app/MainFrame.h"

#include <algorithm>

#include "drawing/DirectXGraphics.h"
#include "platform/system.h"
#include "platform/window.h"
#include "scenes/SceneManager.h"
#include "utility/TextConversion.h"
#include "variable/Preference.h"

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() { Destroy(); }

bool CMainFrame::Create(const std::string& title) {
    m_window = Platform::Window::Create(title, kClientWidth, kClientHeight);
    if (!m_window) {
        TellNoGameScreen(title);
        return false;
    }
    m_window->SetEventHandler([this](const Platform::WindowEvent& event) { HandleEvent(event); });
    if (m_view.OnCreate(*this)) return true;
    Destroy();  // stops what the view started
    return false;
}

void CMainFrame::TellNoGameScreen(const std::string& title) {
    Platform::ShowMessageBox(title,
                             Utility::Utf8ToString("ゲーム画面を作成できませんでした。OpenGL 3.3 "
                                                   "に対応したグラフィックス環境が必要です。"),
                             Platform::MessageBoxIcon::Stop);
}

void CMainFrame::Show() {
    if (m_window) m_window->Show();
}

void CMainFrame::Destroy() {
    if (!m_window) return;
    m_view.OnDestroy();
    m_messageListeners.clear();
    m_window.reset();
}

void CMainFrame::HandleEvent(const Platform::WindowEvent& event) {
    switch (event.kind) {
        case Platform::WindowEventKind::Close:
            OnClose();
            break;
        case Platform::WindowEventKind::Terminate:
            // Input that came before the end is an answer already given (a yes to overwriting
            // a slot): it is read first. Then nobody is there to answer a question: end at
            // once, storing as on a quit, with no box that would hold the end until someone
            // closes it.
            m_view.ReadInputBeforeEnd();
            if (Scenes::SceneManager* scenes = m_view.GetSceneManager())
                scenes->m_unattended = true;
            m_closeAllowed = 1;
            OnClose();
            break;
        case Platform::WindowEventKind::Activated:
            OnActivate();
            break;
        case Platform::WindowEventKind::Deactivated:
            OnDeactivateApp();
            break;
        case Platform::WindowEventKind::Message:
            DispatchMessage(event.message, event.wParam, event.lParam);
            break;
        case Platform::WindowEventKind::KeyDown:
        case Platform::WindowEventKind::MouseDown:
            // Keys and the mouse reach the engine through the input manager's snapshot.
            break;
    }
}

void CMainFrame::OnRaiseRequest(const std::string& title) {
    if (m_window && m_window->GetTitle() == title) {
        m_window->Show();
        m_window->Raise();
    }
}

void CMainFrame::OnClose() {
    if (m_closeAllowed) {
        Destroy();
        return;
    }
    Scenes::SceneManager* scenes = m_view.GetSceneManager();
    if (scenes && scenes->GetCurrentScene()) {
        scenes->RequestQuit();
        return;
    }
    // Without a scene there is nobody to ask; the window must still be closable.
    Destroy();
}

void CMainFrame::OnDeactivateApp() {
    Variable::Preference* preference = Variable::Preference::GetInstance();
    Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance();
    if (!preference || !graphics || preference->fullscreen == 0) return;
    graphics->SetWindowedParameters();
    if (m_closeAllowed) return;  // a quit from full screen keeps the player's choice
    preference->fullscreen = 0;  // stored with the other options when they are next saved
    // An options screen on show would store its switch, still on, again when left.
    const Scenes::SceneManager* scenes = Scenes::SceneManager::GetInstance();
    if (Scenes::Scene* scene = scenes ? scenes->GetCurrentScene() : nullptr)
        scene->LoadFromPreference();
}

void CMainFrame::OnActivate() {
    const Variable::Preference* preference = Variable::Preference::GetInstance();
    Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance();
    if (!m_window || m_window->IsMinimized() || !preference || !graphics ||
        preference->fullscreen == 1)
        return;
    int width = 0, height = 0;
    m_window->GetClientSize(width, height);
    if (width != graphics->GetGameWidth() || height != graphics->GetGameHeight())
        graphics->SetWindowedParameters();
}

void CMainFrame::AddMessageListener(std::uint32_t message, IMessageListener* listener) {
    std::vector<IMessageListener*>& listeners = m_messageListeners[message];
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void CMainFrame::RemoveMessageListener(std::uint32_t message, IMessageListener* listener) {
    const auto it = m_messageListeners.find(message);
    if (it == m_messageListeners.end()) return;
    std::erase(it->second, listener);
    if (it->second.empty()) m_messageListeners.erase(it);
}

void CMainFrame::DispatchMessage(std::uint32_t message, std::uintptr_t wParam,
                                 std::intptr_t lParam) {
    const auto it = m_messageListeners.find(message);
    if (it == m_messageListeners.end()) return;
    // A listener may register or remove listeners while it is called: walk a copy, and skip
    // those removed meanwhile.
    const std::vector<IMessageListener*> snapshot = it->second;
    for (IMessageListener* listener : snapshot) {
        const auto current = m_messageListeners.find(message);
        if (current == m_messageListeners.end()) break;
        if (std::find(current->second.begin(), current->second.end(), listener) !=
            current->second.end())
            listener->OnMessage(this, message, wParam, lParam);
    }
}

void CMainFrame::SetTitle(const std::string& title) {
    if (m_window) m_window->SetTitle(title);
}

std::string CMainFrame::GetTitle() const { return m_window ? m_window->GetTitle() : std::string(); }

void CMainFrame::PostClose() {
    if (m_window) m_window->PostClose();
}
