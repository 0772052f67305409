// The top-level game window: embeds the engine view, keeps the window-message listeners and
// the close-permitted flag, and routes closing through the current scene's confirmation.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ChildView.h"

namespace Platform {
class Window;
struct WindowEvent;
}  // namespace Platform

class CMainFrame {
public:
    // Receives raw window messages by id (typed text, IME composition) while registered.
    class IMessageListener {
    public:
        virtual void OnMessage(CMainFrame* frame, std::uint32_t message, std::uintptr_t wParam,
                               std::intptr_t lParam) = 0;

    protected:
        ~IMessageListener() = default;
    };

    static constexpr int kClientWidth = 1024;
    static constexpr int kClientHeight = 576;

    CMainFrame();
    ~CMainFrame();
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // Creates the window (hidden) and the view inside it, which starts the engine; false,
    // with no window left, when either cannot be made.
    bool Create(const std::string& title);
    // Tells the player that the game screen cannot be made (no window, no OpenGL 3.3); the
    // window system can still show a box then.
    static void TellNoGameScreen(const std::string& title);
    void Show();
    // True until the window has been destroyed.
    bool IsAlive() const { return m_window != nullptr; }

    // One event of the window's queue.
    void HandleEvent(const Platform::WindowEvent& event);
    // A later start of the game asked this one to come forward.
    void OnRaiseRequest(const std::string& title);

    void AddMessageListener(std::uint32_t message, IMessageListener* listener);
    void RemoveMessageListener(std::uint32_t message, IMessageListener* listener);
    // Hands a window message to its listeners in registration order.
    void DispatchMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

    void SetTitle(const std::string& title);
    std::string GetTitle() const;
    // Queues a close request (WM_CLOSE), handled by the next event pump.
    void PostClose();

    CChildView& GetView() { return m_view; }
    Platform::Window* GetWindow() const { return m_window.get(); }

    // Set only by the quit paths, right before they post a close; nothing clears it.
    std::int32_t m_closeAllowed = 0;

private:
    void OnClose();
    // Losing the focus in full screen returns to a window; gaining it restores its size.
    void OnDeactivateApp();
    void OnActivate();
    void Destroy();

    std::unique_ptr<Platform::Window> m_window;
    CChildView m_view;
    std::map<std::uint32_t, std::vector<IMessageListener*>> m_messageListeners;
};
