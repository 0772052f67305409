/*
 * Exercises Objects::ObjectManager, a set of numbered layers holding object pointers. Layer names
 * become indices, each object enters a layer at most once, lookups search one layer or all of
 * them, removal hands an object back, and queued deletions run during Update or FlushDeleted. Each
 * test builds its own manager and reads lifetimes from ProbeObject counters, which live outside
 * the objects so deletions stay visible afterwards. Release finalizes and deletes what the layers
 * hold and leaves no layers, while queued deletion deletes without finalizing. The last tests
 * cover the static current manager, per-layer anchor positions and which control a left press
 * reaches.
 */
#include <gtest/gtest.h>

#include "controls/Control.h"
#include "objects/BoardObject.h"
#include "objects/ObjectManager.h"
#include "objects/ObjectsFixture.h"
#include "setting/SettingManager.h"
#include "utility/TextConversion.h"

namespace {

using Objects::ObjectManager;
using ObjectsTest::ProbeObject;

// A control that only records the presses it receives.
class PressProbe : public Controls::Control {
public:
    // Takes integer coordinates and one side, so the hit box is the square from (x, y) spanning
    // size pixels each way; pressed is kept by reference, so the caller's vector must outlive
    // every press delivered.
    PressProbe(int x, int y, int size, std::vector<PressProbe*>& pressed) : m_pressed(pressed) {
        m_x = static_cast<float>(x);
        m_y = static_cast<float>(y);
        m_size = size;
    }
    int GetWidth() override { return m_size; }
    int GetHeight() override { return m_size; }
    void Initialize() override {}
    void Finalize() override {}
    void Draw() override {}
    void OnLeftButtonDown(const Input::Point&) override { m_pressed.push_back(this); }

    int m_size;
    std::vector<PressProbe*>& m_pressed;
};

TEST(ObjectManagerTest, LayerNamesAndRefusedIndices) {
    struct Case {
        const char* name;
        int index;
    };
    // Unknown names map to 25, the index the manager refuses below; the last three cases show that
    // an empty name, a lower-case spelling and an ASCII digit in place of a full-width one all
    // count as unknown.
    for (const Case& c : {Case{"背景下", 0}, Case{"立ち絵１", 10}, Case{"立ち絵４", 13},
                          Case{"UI", 20}, Case{"上エフェクトフェイス", 23}, Case{"最前面", 24},
                          Case{"", 25}, Case{"ui", 25}, Case{"立ち絵1", 25}}) {
        EXPECT_EQ(ObjectManager::LayerIndexFromName(Utility::Utf8ToString(c.name)), c.index)
            << c.name;
    }

    ObjectManager manager;
    ProbeObject::Counts counts;
    ProbeObject refused(counts);
    EXPECT_FALSE(manager.AddObject(&refused, ObjectManager::LayerIndexFromName("")));
    for (int layer = 0; layer < ObjectManager::kLayerCount; ++layer)
        EXPECT_TRUE(manager.GetLayer(layer)->empty());
}

TEST(ObjectManagerTest, AddFindAndRemove) {
    ObjectManager manager;
    ProbeObject::Counts counts;
    auto* first = new ProbeObject(counts, "a");
    auto* second = new ProbeObject(counts, "a");
    auto* lower = new ProbeObject(counts, "b");
    auto* upper = new ProbeObject(counts, "b");
    ASSERT_TRUE(manager.AddObject(first, 3));
    EXPECT_FALSE(manager.AddObject(first, 3)) << "one entry per object and layer";
    ASSERT_TRUE(manager.AddObject(second, 3));
    ASSERT_TRUE(manager.AddObject(upper, 5));
    ASSERT_TRUE(manager.AddObject(lower, 3));
    EXPECT_EQ(manager.GetLayer(3)->size(), 3u);
    EXPECT_EQ(first->m_layer, 3);

    EXPECT_EQ(manager.FindInLayer(3, "a"), second) << "the later of two alike";
    // upper entered layer 5 before lower entered layer 3, so the cross-layer search prefers the
    // lower layer whatever the order of adding.
    EXPECT_EQ(manager.FindByName("b"), lower) << "the lower layer wins";
    EXPECT_EQ(manager.FindInLayer(25, "a"), nullptr);
    EXPECT_TRUE(manager.Contains(upper));
    EXPECT_FALSE(manager.Contains(nullptr));

    // Removal needs the object's layer and neither finalizes nor deletes, so the test owns upper
    // again and deletes it itself.
    manager.RemoveObject(upper, 5);
    EXPECT_FALSE(manager.Contains(upper));
    EXPECT_EQ(counts.deletions, 0) << "removal hands the object back";
    delete upper;

    manager.Release();
    // Three finalizes for first, second and lower; the four deletions are those three plus the
    // manual delete of upper, whose Finalize never ran.
    EXPECT_EQ(counts.finalizes, 3);
    EXPECT_EQ(counts.deletions, 4);
    ProbeObject late(counts);
    EXPECT_FALSE(manager.AddObject(&late, 0)) << "a released manager has no layers";
    EXPECT_EQ(manager.FindByName("a"), nullptr);
}

TEST(ObjectManagerTest, DeferredDeletionSkipsFinalizeAndDeletesOnce) {
    ObjectManager manager;
    ProbeObject::Counts counts;
    auto* doomed = new ProbeObject(counts);
    auto* later = new ProbeObject(counts);
    manager.AddObject(doomed, 2);
    manager.AddObject(later, 7);
    manager.DeleteLater(doomed);
    manager.DeleteLater(doomed);
    manager.DeleteLater(later);
    // doomed was queued twice yet counts one deletion; the flush follows the update pass and
    // deletes without Finalize, so finalizes stays 0 and layer 2 ends empty.
    manager.Update();
    EXPECT_EQ(counts.updates, 2) << "queued objects are still updated in that pass";
    EXPECT_EQ(counts.deletions, 2);
    EXPECT_EQ(counts.finalizes, 0);
    EXPECT_TRUE(manager.GetLayer(2)->empty());

    // An object the layers do not hold belongs to someone else and is left alone.
    ProbeObject foreign(counts);
    // foreign is in no layer, so the flush leaves it; its own destruction at scope end comes after
    // this check.
    manager.DeleteLater(&foreign);
    manager.FlushDeleted();
    EXPECT_EQ(counts.deletions, 2);
}

// Commands and effects remove and add objects of any layer while the layers update.
TEST(ObjectManagerTest, AnUpdateMayRemoveOrAddOtherObjects) {
    // On its first update it removes and deletes the victim that follows it in layer 3, adds a
    // plain Object to layer 3 and releases all of layer 5, all inside the manager's update pass;
    // m_victim is then cleared so later updates only count.
    class Remover : public Objects::Object {
    public:
        void Update() override {
            ++m_updates;
            if (!m_victim) return;
            m_manager->RemoveObject(m_victim, 3);
            delete m_victim;
            m_victim = nullptr;
            m_manager->AddObject(new Objects::Object(), 3);
            m_manager->ReleaseList(*m_manager->GetLayer(5));
        }
        ObjectManager* m_manager = nullptr;
        Objects::Object* m_victim = nullptr;
        int m_updates = 0;
    };
    ObjectManager manager;
    ProbeObject::Counts counts;
    auto* remover = new Remover();
    remover->m_manager = &manager;
    remover->m_victim = new ProbeObject(counts);
    manager.AddObject(remover, 3);
    manager.AddObject(remover->m_victim, 3);
    manager.AddObject(new ProbeObject(counts), 5);
    // One pass leaves two deletions, the victim by the remover and the layer-5 probe by
    // ReleaseList, and layer 3 with the remover plus the added Object; the second pass reaches the
    // remover again.
    manager.Update();
    EXPECT_EQ(counts.updates, 0) << "removed before their turn";
    EXPECT_EQ(counts.deletions, 2);
    EXPECT_EQ(manager.GetLayer(3)->size(), 2u);
    manager.Update();
    EXPECT_EQ(remover->m_updates, 2);
}

// Clearing deletes the queued objects too; a new object at a freed address stays.
TEST(ObjectManagerTest, ClearForgetsTheDeletionQueue) {
    ObjectManager manager;
    ProbeObject::Counts counts;
    auto* queued = new ProbeObject(counts);
    manager.AddObject(queued, 0);
    manager.DeleteLater(queued);
    manager.Clear();
    EXPECT_EQ(counts.deletions, 1);
    // fresh may be allocated at the address just freed; a stale queue entry would then delete it
    // in the flush below, which the size and deletion checks rule out.
    auto* fresh = new ProbeObject(counts);
    manager.AddObject(fresh, 0);
    manager.FlushDeleted();
    EXPECT_EQ(manager.GetLayer(0)->size(), 1u);
    EXPECT_EQ(counts.deletions, 1);
}

TEST(ObjectManagerTest, CurrentManagerReceivesSelfDeletion) {
    ProbeObject::Counts counts;
    {
        ObjectManager manager;
        // DeleteLaterInCurrent queues into whichever manager SetCurrent stored; the check after
        // the block shows that the destructor clears that static slot.
        ObjectManager::SetCurrent(&manager);
        auto* object = new ProbeObject(counts);
        manager.AddObject(object, 0);
        ObjectManager::DeleteLaterInCurrent(object);
        manager.FlushDeleted();
        EXPECT_EQ(counts.deletions, 1);
    }
    EXPECT_EQ(ObjectManager::GetCurrent(), nullptr) << "a destroyed manager is no longer current";
}

TEST(ObjectManagerTest, LayerPositionsShareTheFaceAnchors) {
    Setting::SettingManager settings;
    Setting::PositionSetting& positions = settings.m_positionSetting;
    positions.faceLower = {1, 2};
    positions.faceUpper = {3, 4};
    positions.effectFace = {5, 6};
    positions.mostfront = {7, 8};
    positions.backgroundLower = {9, 10};
    struct Case {
        int layer, x, y;
    };
    // GetLayerPosition is static and reads the positions set above: layers 17 and 21 share
    // faceLower, 22 uses faceUpper, 23 effectFace, 24 mostfront and 0 backgroundLower, while layer
    // 20 has no anchor and gives (0, 0).
    for (const Case& c : {Case{17, 1, 2}, Case{21, 1, 2}, Case{22, 3, 4}, Case{23, 5, 6},
                          Case{20, 0, 0}, Case{24, 7, 8}, Case{0, 9, 10}}) {
        const Setting::SettingPoint point = ObjectManager::GetLayerPosition(c.layer);
        EXPECT_EQ(point.x, c.x) << c.layer;
        EXPECT_EQ(point.y, c.y) << c.layer;
    }
}

TEST(ObjectManagerTest, LeftPressGoesToTheTopmostControlUnderThePointer) {
    ObjectManager manager;
    std::vector<PressProbe*> pressed;
    auto* lowFirst = new PressProbe(0, 0, 50, pressed);
    auto* lowSecond = new PressProbe(10, 10, 50, pressed);
    auto* high = new PressProbe(100, 100, 20, pressed);
    high->m_visible = 0;  // visibility is the control's own business
    ProbeObject::Counts counts;
    manager.AddObject(new ProbeObject(counts), 24);  // not a control: skipped
    manager.AddObject(lowFirst, 5);
    manager.AddObject(lowSecond, 5);
    manager.AddObject(high, 20);
    auto* highOverlap = new PressProbe(20, 20, 10, pressed);
    manager.AddObject(highOverlap, 20);

    // (15, 15) is in both layer-5 squares and goes to lowFirst, added first; (25, 25) also hits
    // highOverlap, and layer 20 beats layer 5; (110, 110) reaches high although it is invisible;
    // (50, 50) misses lowFirst, whose square covers 0 to 49, and goes to lowSecond; (300, 300)
    // hits nothing. Each press reaches at most one control.
    manager.OnLeftButtonDown({15, 15});
    manager.OnLeftButtonDown({25, 25});
    manager.OnLeftButtonDown({110, 110});
    manager.OnLeftButtonDown({50, 50});  // right and bottom edges of lowFirst are outside
    manager.OnLeftButtonDown({300, 300});
    EXPECT_EQ(pressed, (std::vector<PressProbe*>{lowFirst, highOverlap, high, lowSecond}));
}

class ObjectManagerQuadTest : public ObjectsTest::ObjectsFixture {};

// Initialize gives the board a quad counted by the fixture's m_boards; queued deletion skips
// Finalize, so the board count falling by one shows that deleting the object frees its quad.
TEST_F(ObjectManagerQuadTest, DeferredDeletionFreesQuads) {
    WritePicture("Resource/Texture/UI/panel.png", 16, 16);
    ObjectManager manager;
    auto* board = new Objects::BoardObject;
    board->m_imageName = "UI\\panel.png";
    board->m_board.width = 8;
    board->m_board.height = 8;
    board->Initialize();
    ASSERT_NE(board->m_quad, nullptr);
    manager.AddObject(board, 0);
    const std::size_t boards = m_boards->GetBoardCount();
    manager.DeleteLater(board);
    manager.Update();
    EXPECT_EQ(m_boards->GetBoardCount(), boards - 1);
}

}  // namespace
