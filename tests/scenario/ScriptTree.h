// A small game tree for the scenario tests: settings, a file manager rooted in a scratch
// folder, scripts written in CP932 under Resource/Scenario, optionally packed into
// Resource/scenario.pkd (the loose files are then removed), and a debug log to read back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "debug/DebugManager.h"
#include "io/FileManager.h"
#include "io/IoTestFiles.h"
#include "io/PackedFileManager.h"
#include "io/PackedFileWriter.h"
#include "scenario/ScenarioTestText.h"
#include "setting/SettingManager.h"

namespace ScenarioTest {

class ScriptTree {
public:
    ScriptTree() : m_files(m_root.EnginePath() + "bin\\game") {}

    // Opens the debug window, so that later log lines can be read back.
    void StartLog() {
        m_settings.m_systemSetting.debugWindow = 1;
        m_debug.OpenDialog(nullptr);
        ASSERT_NE(m_debug.GetDialog(), nullptr);
    }

    // Writes a script from UTF-8 text.
    void Write(const std::string& name, const std::string& utf8) {
        m_root.Write("Resource/Scenario/" + name + ".ts", Sjis(utf8));
    }
    // Moves every script into the archive and switches the settings to read it.
    void Pack() {
        const std::filesystem::path resource = m_root.Path() / "Resource";
        IO::PackedFileWriter writer;
        ASSERT_TRUE(writer.AddFolder(resource.string(), "Scenario")) << writer.GetError();
        ASSERT_TRUE(writer.Write((resource / "scenario.pkd").string())) << writer.GetError();
        std::filesystem::remove_all(resource / "Scenario");
        m_settings.m_systemSetting.pack = 2;
        m_packed = std::make_unique<IO::PackedFileManager>();
        m_packed->Open(m_files.GetPath(IO::FileManager::Resource));
    }

    std::string GetLog() const {
        return m_debug.GetDialog() ? m_debug.GetDialog()->GetLogText() : std::string();
    }

private:
    IoTest::TempFolder m_root;
    Setting::SettingManager m_settings;
    Debug::DebugManager m_debug;
    IO::FileManager m_files;
    std::unique_ptr<IO::PackedFileManager> m_packed;
};

}  // namespace ScenarioTest
