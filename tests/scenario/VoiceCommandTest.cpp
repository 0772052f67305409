#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/OggFixture.h"
#include "audio/SoundManager.h"
#include "scenario/ScenarioState.h"
#include "scenario/TextCommandFixture.h"

namespace {

using ScenarioTest::Sjis;

constexpr int kRate = 22050;
constexpr const char* kVoice = "mina_0001";

// A character's stand-in on a layer: it counts the gain it is given.
class LipProbe : public Objects::Object, public Audio::SoundManager::IGainListener {
public:
    void OnGain(std::uint16_t, std::int32_t) override { ++m_gains; }
    int m_gains = 0;
};

class VoiceCommandTest : public ScenarioTest::TextCommandFixture {
protected:
    static void SetUpTestSuite() {
        s_voice = new std::string(
            AudioTest::EncodeOgg(AudioTest::Tone(kRate / 5, 1, kRate, 300, 0.5), 1, kRate));
    }
    static void TearDownTestSuite() { delete s_voice; }

    void SetUp() override {
        TextCommandFixture::SetUp();
        auto device = Platform::SoundDevice::OpenOffline(44100);
        m_device = device.get();
        m_sounds.Initialize(std::move(device), false);
        // The file the manager looks up for the voice, below the game tree.
        std::string relative =
            Audio::SoundManager::MakeSoundPath(2, kVoice).substr(m_folder.EnginePath().size());
        for (char& c : relative)
            if (c == '\\') c = '/';
        m_folder.Write(relative, *s_voice);
    }

    // Plays everything mixed so far and more; then the timer releases what finished.
    void PlayToTheEnd() {
        std::vector<std::int16_t> out(2 * 44100);
        m_device->Render(out.data(), 44100);
        m_sounds.OnTimer();
    }
    LipProbe& AddProbe(const char* utf8Layer) {
        auto* probe = new LipProbe;
        m_scene->m_objectManager.AddObject(
            probe, Objects::ObjectManager::LayerIndexFromName(Sjis(utf8Layer)));
        return *probe;
    }

    Audio::SoundManager m_sounds;
    Platform::SoundDevice* m_device = nullptr;  // owned by the manager
    static inline std::string* s_voice = nullptr;
};

TEST_F(VoiceCommandTest, TheWindowHearsTheEndOfItsVoiceForTheAutoMode) {
    Objects::TextBox& box = Dialogue();
    Conductor().m_clearPending = 1;
    EXPECT_EQ(Play("<voice name=\"mina_0001\">"), Scenario::kPlaying);
    EXPECT_EQ(Conductor().m_clearPending, 0) << "the page under the voice is not cleared";
    EXPECT_TRUE(m_sounds.IsLoaded(kVoice));
    EXPECT_EQ(box.m_voiceName, kVoice);
    EXPECT_EQ(box.m_voiceEnded, 0);

    // Loaded to be released at its end: the end notice reaches the window, which stamps the
    // time the auto mode counts from.
    m_clock.Set(7000);
    PlayToTheEnd();
    EXPECT_FALSE(m_sounds.IsLoaded(kVoice));
    m_sounds.NotifyGainListeners();
    EXPECT_EQ(box.m_voiceEnded, 1);
    EXPECT_EQ(Conductor().m_voiceEndTime, 7000u);
}

// Paused under a pushed screen, the voice has not ended however long the pause: back on the
// page, the auto mode lets it play out instead of cutting it.
TEST_F(VoiceCommandTest, TheAutoModeWaitsForAVoicePausedUnderAPushedScreen) {
    Play("<voice name=\"mina_0001\">");
    Scenario::IScenarioState& wait =
        *Conductor().m_states.at(Scenario::ScenarioConductor::kTextWait);
    Conductor().m_waitStart = m_clock.Now();
    m_sounds.PauseChannel(2);
    m_clock.Advance(60000);  // far past the voice's length
    EXPECT_EQ(wait.UpdateAuto(*m_scene), Scenario::kTextWait);
    m_sounds.ResumeChannel(2, true);
    EXPECT_EQ(wait.UpdateAuto(*m_scene), Scenario::kTextWait);
    EXPECT_TRUE(m_sounds.IsLoaded(kVoice)) << "the resumed voice was cut";

    // Played out and released, its end notice not yet delivered: the page goes on.
    PlayToTheEnd();
    EXPECT_EQ(wait.UpdateAuto(*m_scene), Scenario::kPlaying);
    EXPECT_EQ(Dialogue().m_voiceEnded, 1);
}

TEST_F(VoiceCommandTest, TheCharactersOfTheNamedLayersMoveTheirLips) {
    LipProbe& left = AddProbe("立ち絵左");
    LipProbe& right = AddProbe("立ち絵右");
    LipProbe& other = AddProbe("立ち絵中");
    Play("<voice name=\"mina_0001\" object=\"立ち絵左, 立ち絵右\">");
    m_sounds.NotifyGainListeners();
    EXPECT_EQ(left.m_gains, 1);
    EXPECT_EQ(right.m_gains, 1);
    EXPECT_EQ(other.m_gains, 0);
    EXPECT_EQ(Dialogue().m_voiceName, kVoice);
    EXPECT_EQ(Dialogue().m_voiceEnded, 0);
    // Kept for a skip that stops on the page and plays the voice then; a voice without
    // objects moves no lips.
    EXPECT_EQ(m_scene->m_lastVoiceLayers, Sjis("立ち絵左, 立ち絵右"));
    Play("<voice name=\"mina_0001\">");
    EXPECT_EQ(m_scene->m_lastVoiceLayers, "");
}

// Delayed "set" commands still waiting learn the voice; one naming its own keeps it.
TEST_F(VoiceCommandTest, WaitingSetCommandsTakeUpTheVoice) {
    Scenario::ScenarioExecutor& executor = m_scene->m_conductor.m_executor;
    Scenario::Element plain("set");
    Scenario::Element ownVoice("set");
    ownVoice.SetAttribute("voicefile", "yui_0001");
    executor.AddWaitCommand(plain, 500);
    executor.AddWaitCommand(ownVoice, 500);
    executor.AddWaitCommand(Scenario::Element("wait"), 500);
    Play("<voice name=\"mina_0001\" object=\"立ち絵左\">");
    std::vector<std::string> tagged;
    for (const auto& waiting : executor.GetWaitCommands())
        tagged.push_back(waiting.element.GetAttribute("voicefile") + "|" +
                         waiting.element.GetAttribute("voicetarget"));
    EXPECT_EQ(tagged, (std::vector<std::string>{kVoice + std::string("|") + Sjis("立ち絵左"),
                                                "yui_0001|" + Sjis("立ち絵左"), "|"}));
}

TEST_F(VoiceCommandTest, SkippingOrAnUnreadableVoiceLeavesThePageSilent) {
    const struct {
        const char* line;
        int mode;
        int inSelectItem;
        bool plays;
        const char* voiceName;
        int voiceEnded;
    } cases[] = {
        // Skipping keeps the name so that a skip stopping on this page can play it.
        {"<voice name=\"mina_0001\">", 2, 0, false, "mina_0001", 1},
        {"<voice name=\"mina_0001\" object=\"立ち絵左\">", 3, 0, false, "mina_0001", 1},
        // A missing file: the page is unvoiced, or voiced and already over with objects.
        {"<voice name=\"mina_9999\">", 0, 0, false, "", 1},
        {"<voice name=\"mina_9999\" object=\"立ち絵左\">", 0, 0, false, "mina_9999", 1},
        // Scenery: while jumping, only a select-item block's voice plays.
        {"<voice name=\"mina_0001\">", 4, 0, false, "", 0},
        {"<voice name=\"mina_0001\">", 4, 1, true, "mina_0001", 0},
        {"<voice name=\"mina_0001\">", 0, 1, false, "", 0},
        {"<voice>", 0, 0, false, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line + std::string(" mode ") + std::to_string(c.mode));
        m_sounds.UnloadChannel(2);
        Dialogue().Clear();
        Conductor().m_mode = c.mode;
        Conductor().m_inSelectItem = c.inSelectItem;
        EXPECT_EQ(Play(c.line), Scenario::kPlaying);
        EXPECT_EQ(m_sounds.IsLoaded(kVoice), c.plays);
        EXPECT_EQ(Dialogue().m_voiceName, Sjis(c.voiceName));
        EXPECT_EQ(Dialogue().m_voiceEnded, c.voiceEnded);
    }
}

}  // namespace
