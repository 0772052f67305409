/*
 * Builds and runs a small CPU-drawn debug window showing a log, the current script position and
 * six watched integer variables. Create makes the window and font, shows and places the window,
 * constructs the dialog and draws it once. The constructor takes a one-time snapshot of the
 * variable names for each row and routes window events to OnEvent. AddLog, SetScenarioPosition,
 * OnClear and value changes only set m_dirty. OnIdle polls the values every kRefreshMs and calls
 * Draw, which repaints the whole pixel buffer and presents it, only when something is dirty.
 */
#include "debug/DebugDlg.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/glyph.h"
#include "platform/window.h"
#include "utility/TextConversion.h"

namespace {

// The window is laid out in dialog units of an 8-point dialog font, 1.5 x 1.625 pixels each.
struct Rect {
    int x, y, w, h;
    // Half-open test: a point on the right or bottom edge (px == x + w) is outside.
    bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};
constexpr Rect Dlu(int x, int y, int w, int h) {
    // Integer division truncates, e.g. Dlu(232, 29, 50, 14) gives x 348, y 47 (377 / 8), w 75, h
    // 22 (182 / 8).
    return {x * 3 / 2, y * 13 / 8, w * 3 / 2, h * 13 / 8};
}

// 433 x 378 pixels; the pixel buffer and every present use this size.
constexpr Rect kClient = Dlu(0, 0, 289, 233);
constexpr Rect kScriptName = Dlu(60, 6, 206, 8);
constexpr Rect kLineNumber = Dlu(56, 19, 42, 8);
constexpr Rect kClearButton = Dlu(232, 29, 50, 14);
constexpr Rect kLog = Dlu(7, 42, 275, 92);
constexpr Rect kSystemGroup = Dlu(7, 140, 132, 78);
constexpr Rect kPlayGroup = Dlu(143, 140, 132, 78);
// Name box and value box of each watched row: three system rows, then three play rows.
constexpr Rect kRowNames[DebugDlg::kRowCount] = {Dlu(17, 157, 90, 12),  Dlu(18, 176, 90, 12),
                                                 Dlu(18, 194, 90, 12),  Dlu(153, 157, 90, 12),
                                                 Dlu(154, 177, 90, 12), Dlu(154, 194, 90, 12)};
constexpr Rect kRowValues[DebugDlg::kRowCount] = {Dlu(113, 156, 20, 14), Dlu(114, 175, 20, 14),
                                                  Dlu(114, 194, 20, 14), Dlu(249, 156, 20, 14),
                                                  Dlu(250, 175, 20, 14), Dlu(250, 194, 20, 14)};

constexpr std::uint32_t kFace = 0xFFF0F0F0;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kEdge = 0xFF808080;
constexpr std::uint32_t kInk = 0xFF000000;
constexpr std::uint32_t kRefreshMs = 300;
constexpr int kFontPixels = 12;

// Clips the rectangle to the canvas row by row; the pixels are row-major with a stride of
// canvas.width, and a rectangle wholly outside draws nothing.
void Fill(Platform::Canvas canvas, const Rect& r, std::uint32_t colour) {
    for (int y = std::max(0, r.y); y < std::min(canvas.height, r.y + r.h); ++y)
        std::fill(canvas.pixels + y * canvas.width + std::max(0, r.x),
                  canvas.pixels + y * canvas.width + std::min(canvas.width, r.x + r.w), colour);
}

// A one-pixel kEdge border around an inside shrunk by one pixel on each side.
void Frame(Platform::Canvas canvas, const Rect& r, std::uint32_t inside) {
    Fill(canvas, r, kEdge);
    Fill(canvas, {r.x + 1, r.y + 1, r.w - 2, r.h - 2}, inside);
}

}  // namespace

std::unique_ptr<DebugDlg> DebugDlg::Create(Platform::Window* owner, VariableSource system,
                                           VariableSource play) {
    auto window = Platform::Window::Create(Utility::Utf8ToString("デバッグウィンドウ"), kClient.w,
                                           kClient.h, Platform::Window::Kind::Plain);
    auto font = Platform::GlyphFont::Open("MS Shell Dlg", kFontPixels);
    // Either failure returns null; whichever of the window or font was made is freed by its
    // unique_ptr.
    if (!window || !font) return nullptr;
    // Placed after it is shown: a window manager may place a window when it first maps it.
    window->Show();
    // Only the owner's top is used; the left edge comes from GetRightEdge, so the two windows sit
    // side by side.
    if (owner) {
        int x = 0, y = 0;
        owner->GetPosition(x, y);
        window->SetPosition(owner->GetRightEdge(), y);
    }
    // The constructor is private, so the object is made with new rather than make_unique.
    std::unique_ptr<DebugDlg> dialog(
        new DebugDlg(std::move(window), std::move(font), std::move(system), std::move(play)));
    // The first paint, so the window has content before the first OnIdle.
    dialog->Draw();
    return dialog;
}

DebugDlg::DebugDlg(std::unique_ptr<Platform::Window> window,
                   std::unique_ptr<Platform::GlyphFont> font, VariableSource system,
                   VariableSource play)
    : m_window(std::move(window)),
      m_font(std::move(font)),
      m_system(std::move(system)),
      m_play(std::move(play)),
      m_pixels(static_cast<std::size_t>(kClient.w) * kClient.h) {
    // The drop-down lists offer the integer variables that exist now, sorted.
    for (int row = 0; row < kRowCount; ++row) {
        // Rows 0-2 read the system source and rows 3-5 the play source; RefreshVariables uses the
        // same split.
        const VariableSource& source = row < 3 ? m_system : m_play;
        // Without a names callback the list stays empty and the row cannot be cycled; variables
        // created after this point never appear in the list.
        if (source.names) m_rows[row].names = source.names();
        std::sort(m_rows[row].names.begin(), m_rows[row].names.end());
    }
    // Starting the clock here makes the first timed refresh wait a full interval.
    m_lastRefresh = Platform::GetMilliseconds();
    // The handler captures this; it is installed on m_window, which the dialog owns.
    m_window->SetEventHandler([this](const Platform::WindowEvent& event) { OnEvent(event); });
}

DebugDlg::~DebugDlg() = default;

void DebugDlg::AddLog(const std::string& text) {
    // Each entry ends in CRLF, which Draw splits on, so an entry holding CRLF itself shows as
    // several lines.
    m_logText += text;
    m_logText += "\r\n";
    m_dirty = true;
}

void DebugDlg::SetScenarioPosition(const std::string& fileName, int line) {
    m_scriptName = fileName;
    m_lineText = std::to_string(line);
    m_dirty = true;
}

void DebugDlg::OnClear() {
    m_logText.clear();
    m_dirty = true;
}

void DebugDlg::CycleRow(int index) {
    WatchRow& row = m_rows[index];
    if (row.names.empty()) return;
    // Steps -1, 0, 1, ..., last, then back to -1; with two names: -1, 0, 1, -1.
    row.chosen = row.chosen + 1 < static_cast<int>(row.names.size()) ? row.chosen + 1 : -1;
    // Reads the new value at once so the next draw shows it rather than "0".
    RefreshVariables();
}

void DebugDlg::RefreshVariables() {
    for (int index = 0; index < kRowCount; ++index) {
        WatchRow& row = m_rows[index];
        const VariableSource& source = index < 3 ? m_system : m_play;
        std::optional<int> value;
        // No choice, no value callback or a name the source does not find all show "0", the same
        // as a real zero.
        if (row.chosen >= 0 && source.value) value = source.value(row.names[row.chosen]);
        const std::string text = std::to_string(value.value_or(0));
        // Only a changed text sets m_dirty, so steady values cause no redraw.
        if (text != row.value) {
            row.value = text;
            m_dirty = true;
        }
    }
}

void DebugDlg::OnIdle() {
    const std::uint32_t now = Platform::GetMilliseconds();
    // Unsigned subtraction keeps the interval right when the millisecond counter wraps around.
    if (now - m_lastRefresh >= kRefreshMs) {
        m_lastRefresh = now;
        RefreshVariables();
    }
    if (m_dirty) Draw();
}

void DebugDlg::OnEvent(const Platform::WindowEvent& event) {
    switch (event.kind) {
        case Platform::WindowEventKind::Close:
            m_closed = true;
            break;
        case Platform::WindowEventKind::KeyDown:
            if (event.key == Platform::kKeyEscape) m_closed = true;
            break;
        case Platform::WindowEventKind::MouseDown:
            // Only button 0 acts.
            if (event.button != 0) break;
            // There is no early return: after the clear-button test every row name box is still
            // tested.
            if (kClearButton.Contains(event.x, event.y)) OnClear();
            for (int row = 0; row < kRowCount; ++row)
                if (kRowNames[row].Contains(event.x, event.y)) CycleRow(row);
            break;
        // Ignored here, as its comment says.
        case Platform::WindowEventKind::Terminate:  // the game window ends the program
        case Platform::WindowEventKind::Activated:
        case Platform::WindowEventKind::Deactivated:
        case Platform::WindowEventKind::Message:
            break;
    }
}

void DebugDlg::Draw() {
    // Cleared before drawing; nothing in Draw sets it again.
    m_dirty = false;
    const Platform::Canvas canvas{m_pixels.data(), kClient.w, kClient.h};
    Fill(canvas, kClient, kFace);
    const int ascent = m_font->GetAscent();
    const auto label = [&](int x, int y, const std::string& text) {
        // Adding the ascent to y makes y the top of the text rather than its baseline.
        m_font->DrawText(canvas, x, y + ascent, text, kInk);
    };

    label(Dlu(7, 6, 0, 0).x, Dlu(7, 6, 0, 0).y, Utility::Utf8ToString("実行ファイル名："));
    label(Dlu(9, 19, 0, 0).x, Dlu(9, 19, 0, 0).y, Utility::Utf8ToString("実行行数："));
    label(kScriptName.x, kScriptName.y, m_scriptName);
    label(kLineNumber.x, kLineNumber.y, m_lineText);
    Frame(canvas, kClearButton, kFace);
    label(kClearButton.x + 8, kClearButton.y + 4, Utility::Utf8ToString("ログクリア"));
    label(Dlu(7, 33, 0, 0).x, Dlu(7, 33, 0, 0).y, Utility::Utf8ToString("ログ："));

    // The end of the log stays in view.
    Frame(canvas, kLog, kWhite);
    const int lineHeight = m_font->GetLineHeight();
    // The number of whole lines in the log box less its 4-pixel margin (149 - 4 = 145 pixels), at
    // least 1; a 15-pixel line height would give 9.
    const int visible = std::max(1, (kLog.h - 4) / lineHeight);
    std::vector<std::string> lines;
    // Splits on CRLF; a trailing CRLF makes no empty last line, so "a\r\nb\r\n" gives "a" and "b",
    // while an empty entry still gives one empty line.
    for (std::size_t start = 0; start < m_logText.size();) {
        std::size_t end = m_logText.find("\r\n", start);
        if (end == std::string::npos) end = m_logText.size();
        lines.push_back(m_logText.substr(start, end - start));
        start = end + 2;
    }
    // Skips the oldest lines so that the last `visible` ones fill the box.
    const std::size_t first =
        lines.size() > static_cast<std::size_t>(visible) ? lines.size() - visible : 0;
    for (std::size_t i = first; i < lines.size(); ++i)
        label(kLog.x + 3, kLog.y + 2 + static_cast<int>(i - first) * lineHeight, lines[i]);

    Frame(canvas, kSystemGroup, kFace);
    label(kSystemGroup.x + 6, kSystemGroup.y + 2, Utility::Utf8ToString("グローバル"));
    Frame(canvas, kPlayGroup, kFace);
    label(kPlayGroup.x + 6, kPlayGroup.y + 2, Utility::Utf8ToString("ローカル"));
    for (int row = 0; row < kRowCount; ++row) {
        Frame(canvas, kRowNames[row], kWhite);
        // An unchosen row leaves its name box blank.
        if (m_rows[row].chosen >= 0)
            label(kRowNames[row].x + 3, kRowNames[row].y + 2,
                  m_rows[row].names[m_rows[row].chosen]);
        Frame(canvas, kRowValues[row], kWhite);
        label(kRowValues[row].x + 3, kRowValues[row].y + 4, m_rows[row].value);
    }
    m_window->Present(m_pixels.data(), kClient.w, kClient.h);
}
