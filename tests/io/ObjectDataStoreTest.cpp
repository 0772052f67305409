/*
 * These tests cover IO::ObjectDataStore, the tables that hold a save's objects and their animation
 * and accessory rows. Rows are written either directly through the store's insert functions or
 * through PlayDataSerializer::SaveObjects on a scene built in the SaveFixture's world. Every row
 * carries a playdata id, and animation and accessory rows also carry their object row's id, so
 * saving one scene under two playdata ids shows whether the links stay within one save. Results
 * are read back through the store's Load functions or counted with CountRows over a table and a
 * WHERE clause. One test sets raw signed values with SQL to check how older colour data reads
 * back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "io/ObjectDataStore.h"
#include "io/PlayDataSerializer.h"
#include "io/SaveFixture.h"

namespace {

using SaveTest::CountRows;
using TestSupport::Sjis;
namespace Store = IO::ObjectDataStore;

class ObjectDataStoreTest : public SaveTest::SaveFixture {
protected:
    // This serializes the objects of the world's current scene under playdata id `id` and returns
    // whether the serializer reports success.
    bool SaveScene(int id) {
        return IO::PlayDataSerializer().SaveObjects(m_world.Save(), id, m_world.Scene());
    }
    // Only the objectdata rows for that id are read back. The load's own result is ignored, so a
    // failed load shows up as no rows.
    std::vector<Store::ObjectRow> Rows(int id) {
        std::vector<Store::ObjectRow> rows;
        Store::LoadObjects(m_world.Save(), id, rows);
        return rows;
    }
};

TEST_F(ObjectDataStoreTest, JapaneseTextAndFullColoursComeBackAsWritten) {
    Store::ObjectRow row;
    row.playdataId = 2;
    row.layer = 1;
    row.type = "background";
    row.name = Sjis("夜の教室・窓際.png");
    row.alpha = 200;
    row.x = -1024;
    // 0xFFFFFFFF and 0x80FF0000 have the top bit set and would be negative as signed 32-bit ints.
    // 0x7FFFFFFF is the largest value that would not.
    row.colors = {0xFFFFFFFF, 0x00000000, 0x80FF0000, 0x7FFFFFFF};
    // The returned id is the new row's key, and the animation and accessory rows below link to it
    // through objectDataId.
    const std::int64_t id = Store::InsertObjectData(row, m_world.Save());
    ASSERT_GT(id, 0);

    // Stored as unsigned values: nothing negative in the table.
    EXPECT_EQ(CountRows(m_world.Save(), "objectdata", "colorlefttop = 4294967295"), 1);
    EXPECT_EQ(CountRows(m_world.Save(), "objectdata",
                        "colorlefttop < 0 OR colorleftbottom < 0 OR colorrighttop < 0 OR "
                        "colorrightbottom < 0"),
              0);

    Store::AnimationRow animation;
    animation.playdataId = 2;
    animation.objectDataId = id;
    animation.name = Sjis("瞬き");
    animation.colors = {0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0x01020304};
    ASSERT_GT(Store::SaveAnimations(animation, m_world.Save()), 0);
    Store::AccessoryRow accessory{Sjis("第二章"), Sjis("放課後"), 1.5, -0.25, 10, -20};
    ASSERT_TRUE(Store::InsertAccessoryData(accessory, 2, id, m_world.Save()));

    // Loading by playdata id 2 must give back exactly the one object inserted, with its CP932 name
    // and all four colours unchanged.
    const auto rows = Rows(2);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, row.name);
    EXPECT_EQ(rows[0].colors, row.colors);
    EXPECT_EQ(rows[0].x, -1024);
    EXPECT_EQ(rows[0].id, id);
    std::vector<Store::AnimationRow> animations;
    ASSERT_TRUE(Store::LoadAnimations(m_world.Save(), 2, id, animations));
    EXPECT_EQ(animations[0].colors, animation.colors);
    Store::AccessoryRow read;
    ASSERT_TRUE(Store::LoadAccessoryData(m_world.Save(), 2, id, read));
    EXPECT_EQ(read.jumpFile, accessory.jumpFile);
    EXPECT_EQ(read.jumpBlock, accessory.jumpBlock);
    EXPECT_EQ(read.moveY, -0.25);
    EXPECT_EQ(read.startY, -20);

    // Older saves stored the colours as signed values; their low 32 bits are the colour.
    TestSupport::Exec(m_world.Save(),
                      "UPDATE objectdata SET colorlefttop = -1, colorleftbottom = "
                      "-2147483648;");
    // -1 has all 32 low bits set, so it reads back as 0xFFFFFFFF. -2147483648 keeps only the top
    // bit, so it reads back as 0x80000000.
    EXPECT_EQ(Rows(2)[0].colors[0], 0xFFFFFFFFu);
    EXPECT_EQ(Rows(2)[0].colors[1], 0x80000000u);
}

TEST_F(ObjectDataStoreTest, ObjectRowIdsLinkTheirAccessoryAndAnimationRows) {
    m_world.AddCharacter("hero", 5, 2, 1);
    m_world.AddCharacter("rival", 6, 0, 3);
    m_world.AddAccessory("lantern", 19, 2).m_jumpBlock = "b";
    ASSERT_TRUE(SaveScene(4));
    // The same scene is saved under ids 4 and 5, so each object name appears twice in objectdata,
    // once per save, and only the link ids can tell the two apart.
    ASSERT_TRUE(SaveScene(5));

    // Both sides are limited to playdata 4, so an animation row of save 4 pointing at an object of
    // save 5 would drop out of the count.
    auto linked = [&](const std::string& name, const std::string& where) {
        return CountRows(
            m_world.Save(), "animationdata a JOIN objectdata o ON a.objectdata_id = o.id",
            "a.playdata_id = 4 AND o.playdata_id = 4 AND o.name = '" + name + "'" + where);
    };
    EXPECT_EQ(linked("hero", " AND a.upper = 1"), 2);
    EXPECT_EQ(linked("hero", " AND a.upper = 0 AND a.animindex = 0"), 1);
    EXPECT_EQ(linked("rival", " AND a.upper = 0"), 3);
    EXPECT_EQ(linked("rival", " AND a.animindex = 2"), 1);
    EXPECT_EQ(linked("lantern", " AND a.upper = 0"), 2);
    EXPECT_EQ(
        CountRows(m_world.Save(), "accessorydata c JOIN objectdata o ON c.objectdata_id = o.id",
                  "c.playdata_id = 4 AND o.playdata_id = 4 AND o.type = 'accessory' AND "
                  "c.jumpblock = 'b'"),
        1);
    // No row points at nothing, in either save.
    EXPECT_EQ(CountRows(m_world.Save(), "animationdata",
                        "objectdata_id NOT IN (SELECT id FROM objectdata)"),
              0);
    // Per save the counts above give hero 3 rows, rival 3 and lantern 2, which is 8, and two saves
    // make 16.
    EXPECT_EQ(CountRows(m_world.Save(), "animationdata"), 16);
}

TEST_F(ObjectDataStoreTest, EachKindIsSavedOrSkippedByItsState) {
    struct Case {
        const char* what;
        std::function<void(SaveTest::SaveWorld&)> place;
        const char* type;  // null: no row
        // alpha and x are compared only when a row is expected.
        int alpha = 0;
        int x = 0;
    };
    const Case cases[] = {
        {"background leaving",
         [](auto& w) {
             w.AddBackground("b", 0).m_fadeState = Objects::Background::kFadeOutAndDelete;
         },
         nullptr},
        {"background fading out and kept",
         [](auto& w) {
             auto& b = w.AddBackground("b", 0);
             b.m_fadeState = Objects::Background::kFadeOutAndKeep;
             // Mid-fade at 90, the row records 0, not the current opacity.
             b.m_opacity = 90;
         },
         "background", 0, 0},  // as its fade leaves it
        {"background on its way", [](auto& w) { w.AddBackground("b", 1).MoveTo(300, 40, 0, 10); },
         "background", 255, 300},
        {"character fading in",
         [](auto& w) {
             // A character fading in is saved at full opacity 255, not 30, and x 12.75 is stored
             // as 12.
             auto& c = w.AddCharacter("c", 5, 0, 0);
             c.m_state = Objects::Character::StateFadingIn;
             c.m_opacity = 30;
             c.m_x = 12.75f;
         },
         "character", 255, 12},
        {"character leaving",
         [](auto& w) { w.AddCharacter("c", 5, 0, 0).m_state = Objects::Character::StateLeaving; },
         nullptr},
        {"character on its way to the left edge",
         [](auto& w) {
             // A move in progress is saved at its destination, so x 400 heading to 0 stores 0.
             auto& c = w.AddCharacter("c", 5, 0, 0);
             c.m_x = 400;
             c.MoveTo(0, 0, 10, 0);
         },
         "character", 255, 0},
        {"accessory leaving",
         [](auto& w) {
             w.AddAccessory("a", 19, 0).m_fadeMode = Controls::Accessory::FadeOutAndDelete;
         },
         nullptr},
        {"event picture leaving",
         [](auto& w) {
             w.Add(std::make_unique<Objects::EventImage>(), 14).m_fadeState =
                 Objects::EventImage::kFadeOut;
         },
         nullptr},
        {"plate on a background layer",
         [](auto& w) {
             // A plain Object on background layer 1 gets the "background" type, keeping its
             // opacity of 128 and x -5.5 stored as -5. The same kind of object on layer 2 gets no
             // row.
             auto& plate = w.Add(std::make_unique<Objects::Object>(), 1);
             plate.m_opacity = 128;
             plate.m_x = -5.5f;
         },
         "background", 128, -5},
        {"plain object above the backgrounds",
         [](auto& w) { w.Add(std::make_unique<Objects::Object>(), 2); }, nullptr},
        {"effect the table does not keep", [](auto& w) { w.AddEffect("unsaved", "UI"); }, nullptr},
    };
    // Each case saves under its own id from 10 up, so rows left by earlier cases are never
    // counted.
    int id = 10;
    for (const Case& c : cases) {
        // A fresh scene per case means only that case's object is saved.
        m_world.m_scene = std::make_unique<Scenes::ScenarioScene>();
        c.place(m_world);
        ASSERT_TRUE(SaveScene(id)) << c.what;
        const auto rows = Rows(id);
        if (!c.type) {
            EXPECT_TRUE(rows.empty()) << c.what;
            // A skipped object must not leave an effectdata row for that id either.
            EXPECT_EQ(
                CountRows(m_world.Save(), "effectdata", "playdata_id = " + std::to_string(id)), 0)
                << c.what;
        } else {
            ASSERT_EQ(rows.size(), 1u) << c.what;
            EXPECT_EQ(rows[0].type, c.type) << c.what;
            EXPECT_EQ(rows[0].alpha, c.alpha) << c.what;
            EXPECT_EQ(rows[0].x, c.x) << c.what;
        }
        ++id;
    }
}

}  // namespace
