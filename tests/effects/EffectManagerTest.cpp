/*
 * Tests the effect manager with probe effects that write their initialization, finalization and
 * deletion into a shared journal, so each test can count exactly which effects were ended and
 * deleted. The fixture takes the engine's own factory registrations out before each test and puts
 * them back afterwards. Its Start registers the probes under script names and, when given rows,
 * builds an in-memory effect table before the manager reads it in Initialize. The tests cover
 * creation by name, the save, exchange and skip flags, effects that no layer accepts, the removal
 * calls, and every way the running transition can leave its scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "effects/Effect.h"
#include "effects/EffectManager.h"
#include "io/DataBaseManager.h"
#include "objects/ObjectManager.h"
#include "sqlite/DataBaseTestSupport.h"

namespace {

using Effects::Effect;
using Effects::EffectManager;
using Objects::ObjectManager;
using TestSupport::Sjis;

// Writes what happens to every probe into one journal the test reads back.
std::vector<std::string>* g_journal = nullptr;

// Writes only while a test has pointed g_journal at its journal, so probes deleted outside a test
// write nothing.
void Note(const std::string& line) {
    if (g_journal) g_journal->push_back(line);
}

// Stands on the layer its position names; the argument "done" finishes it at once and "off"
// reports it switched off.
class ProbeEffect : public Effect {
public:
    // The delete line lets tests tell an effect that was deleted from one that was only finalized.
    ~ProbeEffect() override { Note("delete " + m_name); }
    void Initialize() override { Note("init " + m_name + "|" + m_position + "|" + m_argument); }
    void Finalize() override {
        Note("finalize " + m_name);
        // std::exchange clears m_partner before Remove runs, so a second Finalize of this probe
        // cannot remove the partner again.
        if (m_partner) EffectManager::GetInstance()->Remove(std::exchange(m_partner, nullptr));
    }
    void Update() override {}
    void Draw() override {}
    // Only probes made with "done" report finished, so RemoveFinished picks exactly those.
    bool IsFinished() override { return m_argument == "done"; }
    // A position that names no layer makes AddToScene refuse the probe, which the layer test
    // relies on.
    int GetLayer() override { return ObjectManager::LayerIndexFromName(m_position); }
    bool IsSwitchedOff() const override { return m_argument == "off"; }

    Effect* m_partner = nullptr;  // removed with this effect, as effects end what they made
};

// A type of its own, so the first test can tell which of the two registrations under one name
// Create used.
class OtherProbeEffect : public ProbeEffect {};

// An object that is no effect, for the removals to leave alone.
class PlainObject : public Objects::Object {
public:
    // Journaled so the tests can check that removals never delete objects that are not effects.
    ~PlainObject() override { Note("delete plain"); }
};

std::unique_ptr<Effect> MakeProbe() { return std::make_unique<ProbeEffect>(); }
std::unique_ptr<Effect> MakeOtherProbe() { return std::make_unique<OtherProbeEffect>(); }

class EffectManagerTest : public TestSupport::DataBaseTest {
protected:
    // Registrations made before main by the engine itself are put back for the other tests.
    void SetUp() override {
        // The engine's registrations are taken out, so the probes register into a registry holding
        // only themselves.
        m_engineRecords = Effects::EffectRegistry::TakeRecords();
        g_journal = &m_journal;
        StartLog();
        // Effect::AddToScene places on the current scene, so Place lands probes in m_scene.
        ObjectManager::SetCurrent(m_scene.get());
    }
    void TearDown() override {
        // Cleared before the fixture's members, m_scene among them, are destroyed, so no current
        // scene outlives its object.
        ObjectManager::SetCurrent(nullptr);
        g_journal = nullptr;
        (void)Effects::EffectRegistry::TakeRecords();
        for (auto& [name, factory] : m_engineRecords)
            Effects::EffectRegistry::AppendRecord(name, factory);
    }

    // Registers the probes and reads a table with the given rows (UTF-8 SQL values).
    void Start(const std::string& rows) {
        Effects::RegisterEffectFactory(Sjis("雨"), MakeProbe);
        // The same name registered twice; the test expects the first, MakeProbe, to be used.
        Effects::RegisterEffectFactory(Sjis("雨"), MakeOtherProbe);  // later: ignored
        Effects::RegisterEffectFactory(Sjis("場面転換"), MakeProbe);
        Effects::RegisterEffectFactory("probe", MakeProbe);
        ASSERT_TRUE(m_databases.m_gameData.Open(":memory:"));
        // With no rows no table is created, and Initialize logs that the effect table cannot be
        // read.
        if (!rows.empty()) {
            TestSupport::Exec(m_databases.m_gameData,
                              "CREATE TABLE effect (name TEXT, issave INTEGER, "
                              "isexchange INTEGER, isskip INTEGER);"
                              "INSERT INTO effect VALUES " +
                                  rows + ";");
        }
        // Runs after the table is built, because the manager reads the flags here.
        m_manager.Initialize();
    }
    // A probe created and placed on the named layer.
    Effect* Place(const std::string& name, const char* layer, const std::string& argument = "") {
        // The scene owns a placed probe; a null return means AddToScene did not place it.
        return Effect::AddToScene(m_manager.Create(name, Sjis(layer), argument, nullptr));
    }
    std::size_t Count(const std::string& line) const {
        // Counts only journal lines equal to the whole given line.
        return static_cast<std::size_t>(std::count(m_journal.begin(), m_journal.end(), line));
    }

    std::vector<Effects::EffectRegistry::Record> m_engineRecords;
    std::vector<std::string> m_journal;
    IO::DataBaseManager m_databases;
    // Held by pointer so a test can swap in a fresh scene for each case.
    std::unique_ptr<ObjectManager> m_scene = std::make_unique<ObjectManager>();
    EffectManager m_manager;
};

TEST_F(EffectManagerTest, CreatesByScriptNameWithTheFirstRegistration) {
    Start("");
    std::unique_ptr<Effect> rain = m_manager.Create(Sjis("雨"), Sjis("背景上"), "arg", nullptr);
    ASSERT_NE(rain, nullptr);
    EXPECT_EQ(dynamic_cast<OtherProbeEffect*>(rain.get()), nullptr);
    EXPECT_EQ(rain->m_name, Sjis("雨"));
    EXPECT_EQ(rain->GetPosition(), Sjis("背景上"));
    EXPECT_EQ(rain->GetArgument(), "arg");
    // Create initializes the effect once, so the journal holds that single init line.
    ASSERT_EQ(m_journal.size(), 1u);
    EXPECT_EQ(m_journal[0], "init " + Sjis("雨") + "|" + Sjis("背景上") + "|arg");

    // The save's restore configures what NewEffect makes itself.
    std::unique_ptr<Effect> bare = m_manager.NewEffect("probe");
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->m_name.empty());
    EXPECT_EQ(m_journal.size(), 1u);

    // Names match only exactly: an empty name, a position name, a trailing space or other letter
    // case all give null.
    for (const char* unknown : {"", "背景上", "雨 ", "PROBE"}) {
        EXPECT_EQ(m_manager.Create(Sjis(unknown), "", "", nullptr), nullptr) << unknown;
        EXPECT_EQ(m_manager.NewEffect(Sjis(unknown)), nullptr) << unknown;
    }
}

TEST_F(EffectManagerTest, TableFlagsNeedExactlyOne) {
    // Only a value of 1 sets a flag: "probe", with 2 and -1, is neither exchange nor skip, and the
    // empty name is skip despite its 0 and not exchange despite its 1.
    Start("('雨', 1, 0, 1), ('場面転換', 0, 1, 0), ('probe', 2, -1, 2), ('', 1, 1, 0)");
    struct Case {
        const char* name;
        bool exchange;
        bool skip;
    };
    for (const Case& c :
         {Case{"雨", false, true}, Case{"場面転換", true, false}, Case{"probe", false, false},
          Case{"雨 ", false, false}, Case{"", false, true}, Case{"unlisted", false, false}}) {
        EXPECT_EQ(m_manager.IsExchange(Sjis(c.name)), c.exchange) << c.name;
        EXPECT_EQ(m_manager.IsSkip(Sjis(c.name)), c.skip) << c.name;
    }

    auto rain = m_manager.Create(Sjis("雨"), "", "", nullptr);
    EXPECT_TRUE(m_manager.IsSave(rain.get()));
    rain->m_argument = "off";
    // The same effect stops counting as saved once switched off, and an effect that gave up, an
    // emptied name, "probe" with issave 2 and null are not saved either.
    EXPECT_FALSE(m_manager.IsSave(rain.get()));  // a switched-off overlay is not kept
    rain->m_argument.clear();
    auto pictureless = m_manager.Create(Sjis("雨"), "", "", nullptr);
    pictureless->GiveUp("no picture");
    EXPECT_FALSE(m_manager.IsSave(pictureless.get()));  // nor one that gave up
    rain->m_name.clear();
    EXPECT_FALSE(m_manager.IsSave(rain.get()));
    EXPECT_FALSE(m_manager.IsSave(m_manager.Create("probe", "", "", nullptr).get()));
    EXPECT_FALSE(m_manager.IsSave(nullptr));
}

TEST_F(EffectManagerTest, MissingTableLeavesEveryListEmpty) {
    Start("");
    EXPECT_TRUE(Logged("<effect> the effect table cannot be read"));
    EXPECT_FALSE(m_manager.IsExchange(Sjis("場面転換")));
    EXPECT_FALSE(m_manager.IsSkip(Sjis("雨")));
    // Even with no table, the empty name counts as skip.
    EXPECT_TRUE(m_manager.IsSkip(""));
    EXPECT_FALSE(m_manager.IsSave(m_manager.Create(Sjis("雨"), "", "", nullptr).get()));
}

TEST_F(EffectManagerTest, AnEffectNoLayerTakesIsEndedNotLeaked) {
    Start("");
    // The refused probe is finalized and deleted once, and no layer keeps it.
    EXPECT_EQ(Place("probe", "not a layer"), nullptr);
    EXPECT_EQ(Count("finalize probe"), 1u);
    EXPECT_EQ(Count("delete probe"), 1u);
    for (int layer = 0; layer < ObjectManager::kLayerCount; ++layer)
        EXPECT_TRUE(m_scene->GetLayer(layer)->empty());

    // With no current scene even a real layer name fails, and the probe is deleted.
    ObjectManager::SetCurrent(nullptr);
    EXPECT_EQ(Place("probe", "UI"), nullptr);
    EXPECT_EQ(Count("delete probe"), 2u);
}

TEST_F(EffectManagerTest, RemoveFinishedEndsOnlyFinishedEffects) {
    Start("");
    // A plain object on layer 0 checks that both removals leave non-effects alone.
    m_scene->AddObject(new PlainObject, 0);
    Effect* running = Place("probe", "背景下");
    Effect* finished = Place("probe", "背景下", "done");
    Effect* upper = Place("probe", "最前面", "done");
    Effect* givenUp = Place("probe", "背景下");
    ASSERT_TRUE(running && finished && upper && givenUp);
    givenUp->GiveUp("no picture");
    // Ended by the finished effect's Finalize before the walk reaches it.
    static_cast<ProbeEffect*>(finished)->m_partner = Place("probe", "背景下");

    m_manager.RemoveFinished();
    EXPECT_EQ(m_scene->GetLayer(0)->size(), 2u);
    EXPECT_TRUE(m_scene->Contains(running));
    EXPECT_TRUE(m_scene->GetLayer(24)->empty());
    EXPECT_EQ(Count("finalize probe"), 4u);
    EXPECT_EQ(Count("delete probe"), 4u);
    EXPECT_EQ(Count("delete plain"), 0u);

    // RemoveAll deletes running, the fifth probe, and keeps the plain object.
    m_manager.RemoveAll();
    EXPECT_EQ(m_scene->GetLayer(0)->size(), 1u);  // the plain object stays
    EXPECT_EQ(Count("delete probe"), 5u);
    EXPECT_EQ(Count("delete plain"), 0u);
}

// Whichever way the running transition leaves its scene, the manager stops naming it, so the
// next transition command is accepted and nothing reads a deleted effect.
TEST_F(EffectManagerTest, EveryRemovalOfTheRunningTransitionClearsIt) {
    Start("");
    struct Case {
        const char* what;
        const char* argument;
        void (*remove)(EffectManager&, ObjectManager&, Effect*);
    };
    const Case cases[] = {
        {"RemoveFinished", "done",
         [](EffectManager& m, ObjectManager&, Effect*) { m.RemoveFinished(); }},
        {"Remove", "", [](EffectManager& m, ObjectManager&, Effect* e) { m.Remove(e); }},
        {"RemoveAll", "", [](EffectManager& m, ObjectManager&, Effect*) { m.RemoveAll(); }},
        {"layers cleared", "", [](EffectManager&, ObjectManager& s, Effect*) { s.Clear(); }},
        {"scene released", "", [](EffectManager&, ObjectManager& s, Effect*) { s.Release(); }},
        {"queued deletion", "",
         [](EffectManager&, ObjectManager& s, Effect* e) {
             // The deletion is queued, and the effect only goes when FlushDeleted runs.
             s.DeleteLater(e);
             s.FlushDeleted();
         }},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case, since the clearing and releasing cases leave the old one
        // emptied.
        m_scene = std::make_unique<ObjectManager>();
        ObjectManager::SetCurrent(m_scene.get());
        Effect* transition = Place(Sjis("場面転換"), "最前面", c.argument);
        ASSERT_NE(transition, nullptr) << c.what;
        m_manager.SetRunningTransition(transition);

        c.remove(m_manager, *m_scene, transition);
        EXPECT_EQ(m_manager.GetRunningTransition(), nullptr) << c.what;
        EXPECT_FALSE(m_scene->Contains(transition)) << c.what;
    }
    // A transition that cannot be placed never stays named either.
    auto unplaced = m_manager.Create(Sjis("場面転換"), "", "", nullptr);
    m_manager.SetRunningTransition(unplaced.get());
    EXPECT_EQ(Effect::AddToScene(std::move(unplaced)), nullptr);
    EXPECT_EQ(m_manager.GetRunningTransition(), nullptr);
}

TEST_F(EffectManagerTest, RemovalsKeepToTheCurrentScene) {
    Start("");
    Effect* other = Place("probe", "UI");
    Effect* moved = Place("probe", "UI");
    m_manager.SetRunningTransition(other);

    // An effect of another scene is neither unlinked nor deleted.
    auto current = std::make_unique<ObjectManager>();
    // With another scene current, Remove and RemoveAll leave m_scene's effects placed, undeleted
    // and still named as the transition.
    ObjectManager::SetCurrent(current.get());
    m_manager.Remove(other);
    m_manager.RemoveAll();
    EXPECT_TRUE(m_scene->Contains(other));
    EXPECT_EQ(m_manager.GetRunningTransition(), other);
    EXPECT_EQ(Count("delete probe"), 0u);

    // An effect whose layer index changed after placing is unlinked from where it stands.
    ObjectManager::SetCurrent(m_scene.get());
    // GetLayer now gives another index than where the probe stands, yet Remove still unlinks and
    // deletes it.
    moved->m_position = Sjis("最前面");
    m_manager.Remove(moved);
    EXPECT_FALSE(m_scene->Contains(moved));
    EXPECT_EQ(Count("delete probe"), 1u);
}

}  // namespace
