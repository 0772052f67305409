// A small game tree with sound files, and the services the sound manager reads: file
// folders, settings, options with voice switches, system variables. The manager runs on an
// offline device without its timer thread, so a test mixes and ticks by hand.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "audio/OggFixture.h"
#include "audio/SoundManager.h"
#include "io/FileManager.h"
#include "io/IoTestFiles.h"
#include "setting/SettingManager.h"
#include "variable/Preference.h"
#include "variable/SystemVariableManager.h"

namespace AudioTest {

class SoundManagerFixture : public testing::Test {
protected:
    static constexpr int kRate = 44100;

    static void SetUpTestSuite() {
        // Encoded once: a short tone, a one-second one and a piece with loop points.
        s_short = new std::string(EncodeOgg(Tone(kRate / 10, 1, kRate, 440, 0.5), 1, kRate));
        s_second = new std::string(EncodeOgg(Tone(kRate, 1, kRate, 330, 0.5), 1, kRate));
        s_looped = new std::string(EncodeOgg(Tone(kRate / 2, 2, kRate, 550, 0.5), 2, kRate,
                                             {{"LOOPSTART", "4410"}, {"LOOPLENGTH", "8820"}}));
    }
    static void TearDownTestSuite() {
        delete s_short;
        delete s_second;
        delete s_looped;
    }

    SoundManagerFixture() : m_files(m_tree.EnginePath() + "bin\\game") {
        auto device = Platform::SoundDevice::OpenOffline(kRate);
        m_device = device.get();
        m_manager.Initialize(std::move(device), false);
    }

    // Writes the file that the manager looks up for a name on a channel.
    void AddSound(int channel, const std::string& name, const std::string& bytes) {
        const std::string enginePath = Audio::SoundManager::MakeSoundPath(channel, name);
        const std::string root = m_tree.EnginePath();
        std::string relative = enginePath.substr(root.size());
        for (char& c : relative)
            if (c == '\\') c = '/';
        m_tree.Write(relative, bytes);
    }

    Audio::Sound& SoundOf(const std::string& name) {
        Audio::Sound* sound = m_manager.FindSound(name);
        EXPECT_NE(sound, nullptr) << name;
        static Audio::Sound none(1);
        return sound ? *sound : none;
    }
    int VolumeOf(const std::string& name) { return SoundOf(name).GetVolume(); }

    void Mix(int frames) {
        std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
        m_device->Render(out.data(), frames);
    }
    void Tick(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) m_manager.OnTimer();
    }

    IoTest::TempFolder m_tree;
    IO::FileManager m_files;
    Setting::SettingManager m_settings;
    Variable::Preference m_preference;
    Variable::SystemVariableManager m_systemVariables;
    Audio::SoundManager m_manager;

    static inline std::string* s_short = nullptr;
    static inline std::string* s_second = nullptr;
    static inline std::string* s_looped = nullptr;

    Platform::SoundDevice* m_device = nullptr;  // owned by the manager
};

}  // namespace AudioTest
