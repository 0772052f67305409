// The debug window: a plain window beside the game window with the growing log, the script
// and line being run, and six watched variables (three system, three play).
//
// It draws itself on the CPU with the platform's glyph service. A click on the clear button
// empties the log; a click on a watched row's name chooses the next variable name; Escape
// or the close box closes the window. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class Window;
class GlyphFont;
struct WindowEvent;
}  // namespace Platform

class DebugDlg {
public:
    // Names and values of the integer variables that the watched rows can show.
    struct VariableSource {
        std::function<std::vector<std::string>()> names;  // the variables that exist now
        std::function<std::optional<int>(const std::string&)> value;
    };

    // Creates the window with its left edge at `owner`'s right edge and the tops aligned,
    // and shows it. Null when no window can be made.
    static std::unique_ptr<DebugDlg> Create(Platform::Window* owner, VariableSource system,
                                            VariableSource play);
    ~DebugDlg();

    void AddLog(const std::string& text);
    void SetScenarioPosition(const std::string& fileName, int line);
    void OnClear();
    // Looks the watched names up again and shows their values ("0" when not found).
    void RefreshVariables();
    // Called every pass of the frame loop: refreshes the variables every 300 ms and redraws
    // when something changed.
    void OnIdle();

    Platform::Window* GetWindow() const { return m_window.get(); }
    // True once the user closed the window; its owner then deletes it.
    bool IsClosed() const { return m_closed; }
    const std::string& GetLogText() const { return m_logText; }
    const std::string& GetScriptName() const { return m_scriptName; }
    const std::string& GetLineText() const { return m_lineText; }

    struct WatchRow {
        std::vector<std::string> names;  // sorted, as in a sorted drop-down list
        int chosen = -1;                 // index into names; -1 when none is chosen
        std::string value = "0";
    };
    // Rows 0-2 watch system variables, 3-5 play variables.
    static constexpr int kRowCount = 6;
    const WatchRow& GetRow(int index) const { return m_rows[index]; }
    // What a click on a row's name does: choose the next name, wrapping to none.
    void CycleRow(int index);

private:
    DebugDlg(std::unique_ptr<Platform::Window> window, std::unique_ptr<Platform::GlyphFont> font,
             VariableSource system, VariableSource play);
    void OnEvent(const Platform::WindowEvent& event);
    void Draw();

    std::unique_ptr<Platform::Window> m_window;
    std::unique_ptr<Platform::GlyphFont> m_font;
    VariableSource m_system;
    VariableSource m_play;
    std::vector<std::uint32_t> m_pixels;
    std::string m_logText;
    std::string m_scriptName;
    std::string m_lineText;
    std::array<WatchRow, kRowCount> m_rows;
    std::uint32_t m_lastRefresh = 0;
    bool m_dirty = true;
    bool m_closed = false;
};
