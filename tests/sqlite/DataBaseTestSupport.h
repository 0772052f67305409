// What the database tests share: settings (the debug log and the crypt switches read them),
// a debug log that can be read back, SQL that must succeed, and the tables of the save
// database as the stores use them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "debug/DebugManager.h"
#include "setting/SettingManager.h"
#include "sqlite/Connection.h"
#include "utility/TextConversion.h"

namespace TestSupport {

// Tables of the save database, with the columns the stores read by position in place.
inline constexpr const char* kSaveSchema = R"(
CREATE TABLE systemdata (id INTEGER PRIMARY KEY, version, lastsaveid, lastquicksaveid,
    messagespeed, automodespeed, skipmode, jumpmode, selectstop, fullscreen,
    heroinefacevisible, cursorautomode, designcursor, screenfade, bgmvolume, sevolume,
    voicevolume, voicebgmcontrol);
INSERT INTO systemdata VALUES (0, 0, 0, 0, 2, 1, 0, 1, 1, 0, 1, 0, 0, 1, 3, 3, 3, 1);
CREATE TABLE charactervoicedata (name TEXT, play INTEGER);
CREATE TABLE systemvariable (name TEXT PRIMARY KEY, value INTEGER);
CREATE TABLE keyvalue ("key" TEXT PRIMARY KEY, value TEXT);
CREATE TABLE alreadyreaddata (scriptfile TEXT, scriptline INTEGER, value INTEGER);
CREATE TABLE playdata (id INTEGER PRIMARY KEY, c2, c3, c4, savedate, c6, c7, c8, c9, c10, c11,
    c12, c13, c14, day, route, c17, c18, c19);
CREATE TABLE playvariable (playdata_id INTEGER, name TEXT, value INTEGER);
CREATE TABLE sounddata (playdata_id, filename, type, loop, is_pause, volume);
CREATE TABLE objectdata (id INTEGER PRIMARY KEY, playdata_id, layer, type, name, alpha, x, y,
    faceindex, cheekindex, cheekvisible, offsetx, offsety, colorlefttop, colorleftbottom,
    colorrighttop, colorrightbottom);
CREATE TABLE accessorydata (playdata_id, objectdata_id, jumpfile, jumpblock, movex, movey,
    startx, starty);
CREATE TABLE animationdata (playdata_id, layer, name, visible, loop, play, objectdata_id,
    animindex, upper, colorlefttop, colorleftbottom, colorrighttop, colorrightbottom);
CREATE TABLE effectdata (playdata_id, position, classname, argument);
CREATE TABLE waitingcommand (playdata_id, commandorder, time, name, argument);
)";

// Runs SQL (UTF-8 source text, converted to CP932 as engine strings are) that must succeed.
inline void Exec(SQLite::Connection& connection, const std::string& utf8Sql) {
    ASSERT_TRUE(connection.Execute(utf8Sql.c_str())) << utf8Sql;
}

// Engine (CP932) form of a UTF-8 literal of this source tree.
inline std::string Sjis(const char* utf8) { return Utility::Utf8ToString(utf8); }

// While it lives, a query on a database locked elsewhere fails after a moment rather than
// after the game's few seconds.
class ShortBusyTimeout {
public:
    static constexpr int kMilliseconds = 50;
    ShortBusyTimeout() { SQLite::Connection::SetBusyTimeout(kMilliseconds); }
    ~ShortBusyTimeout() { SQLite::Connection::SetBusyTimeout(SQLite::Connection::kBusyTimeoutMs); }
    ShortBusyTimeout(const ShortBusyTimeout&) = delete;
    ShortBusyTimeout& operator=(const ShortBusyTimeout&) = delete;
};

// While it lives, a statement that waits for a lock adds up its pauses here instead of
// sleeping them: a wait is measured in what was asked, whatever the machine's speed.
class CountedLockWaits {
public:
    CountedLockWaits() {
        SQLite::Connection::SetSleeper([this](int milliseconds) { m_waitedMs += milliseconds; });
    }
    ~CountedLockWaits() { SQLite::Connection::SetSleeper({}); }
    CountedLockWaits(const CountedLockWaits&) = delete;
    CountedLockWaits& operator=(const CountedLockWaits&) = delete;
    // Milliseconds waited since the last call.
    int Take() { return std::exchange(m_waitedMs, 0); }

private:
    int m_waitedMs = 0;
};

class DataBaseTest : public testing::Test {
protected:
    // Opens the debug window so that later log lines can be read back.
    void StartLog() {
        m_settings.m_systemSetting.debugWindow = 1;
        m_debug.OpenDialog(nullptr);
        ASSERT_NE(m_debug.GetDialog(), nullptr);
    }
    std::string GetLog() const {
        return m_debug.GetDialog() ? m_debug.GetDialog()->GetLogText() : std::string();
    }
    bool Logged(const std::string& line) const { return GetLog().find(line) != std::string::npos; }

    Setting::SettingManager m_settings;
    Debug::DebugManager m_debug;
};

}  // namespace TestSupport
