/*
 * Sets up the sequence effects fixture and supplies its helpers. SetUp fixes three position
 * anchors, makes the fixture's own object manager current and lets the effect manager read the
 * engine's registrations, keeping a copy that TearDown puts back. WriteEffectPictures writes the
 * numbered frames each sequence effect loads. Make creates an effect through the manager, and
 * Place hands it to its scene layer.
 */
#include "effects/SequenceEffectsFixture.h"

#include <cstdio>

#include "utility/TextConversion.h"

namespace EffectsTest {

void SequenceEffectsFixture::SetUp() {
    ObjectsFixture::SetUp();
    m_settings.m_positionSetting.characterLeft = {256, 0};
    m_settings.m_positionSetting.characterCenter = {512, 0};
    m_settings.m_positionSetting.faceLower = {790, 396};
    Objects::ObjectManager::SetCurrent(&m_scene);
    // The manager takes the registrations it reads; a copy goes back for later tests.
    m_engineRecords = Effects::EffectRegistry::TakeRecords();
    for (const auto& [name, factory] : m_engineRecords)
        Effects::EffectRegistry::AppendRecord(name, factory);
    m_manager.Initialize();
}

void SequenceEffectsFixture::TearDown() {
    // The scene is cleared before it stops being current.
    m_scene.Clear();
    Objects::ObjectManager::SetCurrent(nullptr);
    (void)Effects::EffectRegistry::TakeRecords();
    for (const auto& [name, factory] : m_engineRecords)
        Effects::EffectRegistry::AppendRecord(name, factory);
    ObjectsFixture::TearDown();
}

void SequenceEffectsFixture::WriteEffectPictures() {
    std::vector<std::string> files;
    // Names get two-digit, zero-padded numbers: for example, ("一閃/isenbig_", 1, 6) adds
    // isenbig_01.png to isenbig_06.png.
    const auto numbered = [&files](const std::string& stem, int first, int last) {
        for (int i = first; i <= last; ++i) {
            char number[8];
            std::snprintf(number, sizeof number, "%02d", i);
            files.push_back(stem + number + ".png");
        }
    };
    numbered("一閃/isenbig_", 1, 6);
    numbered("斬撃/zangeki_", 1, 6);
    files.push_back("刀/EffectSword03.png");
    numbered("血しぶき/tishibuki_", 1, 7);
    files.push_back("鉄格子/tetugousi.png");
    numbered("電撃/sunder", 1, 21);
    numbered("カラス出現/crow_", 1, 5);
    files.push_back("カラス出現/feather.png");
    // This range starts at 13, giving koukan_up_ch13.png to koukan_up_ch18.png.
    numbered("好感度上昇/koukan_up_ch", 13, 18);
    files.push_back("好感度上昇/watage_bara_02.png");
    numbered("剣戟/tuki_", 1, 2);
    // The thrusts' "zan_03.png" and "zan_04.png" are these pictures: names are found
    // regardless of case, as the archives keep them.
    numbered("剣戟/zan3_", 1, 3);
    numbered("剣戟/Zan_", 1, 8);
    numbered("煙/mog_", 1, 2);
    // Each file's index in the list is passed as WritePicture's last argument, so the value
    // differs for each file.
    for (std::size_t i = 0; i < files.size(); ++i)
        WritePicture("Resource/Texture/Effect/" + files[i], kPictureSide, kPictureSide,
                     static_cast<int>(i));
}

std::unique_ptr<Effects::Effect> SequenceEffectsFixture::Make(const char* name,
                                                              const char* position,
                                                              const char* argument) {
    auto effect = m_manager.Create(Utility::Utf8ToString(name), Utility::Utf8ToString(position),
                                   Utility::Utf8ToString(argument), nullptr);
    // EXPECT rather than ASSERT, so a null effect is still returned to the caller.
    EXPECT_NE(effect, nullptr) << name;
    return effect;
}

Effects::Effect* SequenceEffectsFixture::Place(const char* name, const char* position,
                                               const char* argument) {
    // Ownership of the made effect passes to AddToScene, and its returned pointer is handed back.
    return Effects::Effect::AddToScene(Make(name, position, argument));
}

}  // namespace EffectsTest
