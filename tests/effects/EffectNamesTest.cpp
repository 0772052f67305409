// Every name of the sample's effect table against the engine: each makes an effect of its
// class, and each, started by a script with no argument and none of its pictures, runs a few
// frames and goes without harm.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "effects/EffectsFixture.h"
#include "sqlite/Connection.h"
#include "sqlite/DataBaseTestSupport.h"
#include "sqlite/PreparedStatement.h"

namespace {

using TestSupport::Sjis;

// Script name (UTF-8) to class, as the effects register themselves.
const std::map<std::string, std::string> kClasses{
    {"画面振動", "AllShakeEffect"},
    {"攻撃ヒット殴る", "AttackEffect"},
    {"背景フェード", "BackgroundFadeEffect"},
    {"血痕", "BloodEffect"},
    {"ぼかし", "BlurEffect"},
    {"集中線", "CenterLineEffect"},
    {"画面色フラッシュ", "ColorFlashEffect"},
    {"薄暗く", "DimEffect"},
    {"夢世界", "DreamFogEffect"},
    {"色つきフェードインエフェクト", "ColorFadeInExchangeEffect"},
    {"フェードイン終了", "ColorFadeInExchangeEndEffect"},
    {"フェードイン開始", "ColorFadeInExchangeStartEffect"},
    {"色つきフェードアウトエフェクト", "ColorFadeOutExchangeEffect"},
    {"フェードアウト終了", "ColorFadeOutExchangeEndEffect"},
    {"フェードアウト開始", "ColorFadeOutExchangeStartEffect"},
    {"場面転換", "ExchangeEffect"},
    {"ゆっくり暗転終了", "FadeOutExchangeEndEffect"},
    {"ゆっくり暗転エフェクト", "FadeOutExchangeEffect"},
    {"ゆっくり暗転", "FadeOutExchangeStartEffect"},
    {"フェード左からエフェクト", "LeftFadeOutExchangeEffect"},
    {"フェード終了左から", "LeftFadeOutExchangeEndEffect"},
    {"フェード開始左から", "LeftFadeOutExchangeStartEffect"},
    {"花火", "FireWorksEffect"},
    {"黒い霧", "FogEffect"},
    {"キラキラ", "KiraEffect"},
    {"回想", "MemoryEffect"},
    {"キャラ一回振動", "OnceShakeEffect"},
    {"キャラ1回振動縦", "OnceShakeVirticalEffect"},
    {"オーラ", "OuraEffect"},
    {"ポルターガイスト", "PoltergeistEffect"},
    {"雨", "RainEffect"},
    {"雨ふりはじめ", "RainStartEffect"},
    {"赤く点滅", "RedBlinkEffect"},
    {"疾走", "RunEffect"},
    {"桜", "SakuraEffect"},
    {"砂煙", "SandFogEffect"},
    {"キャラ振動", "ShakeEffect"},
    {"シルエット", "SilhouetteEffect"},
    {"煙", "SmokeEffect"},
    {"突き", "SwordAttackEffect"},
    {"斬戟", "SwordCutEffect"},
    {"剣戟", "SwordEffect"},
    {"画面フラッシュ白", "WhiteFlashEffect"},
    {"横揺れ", "AllHorizontalShakeEffect"},
    {"縦揺れ", "AllVirticalShakeEffect"},
    {"一閃", "AttackFlashEffect"},
    {"斬撃", "AttackSlashEffect"},
    {"背景行灯", "BgLampEffect"},
    {"血しぶき", "BloodSplashEffect"},
    {"キャラ光る", "CharacterFlashEffect"},
    {"キャラ上昇", "CharaUpEffect"},
    {"キャラ上昇アイコン", "CharaUpIconEffect"},
    {"タバコ", "CigaretteEffect"},
    {"土煙", "CloudDustEffect"},
    {"紙ふぶき", "ConfettiEffect"},
    {"カラス出現", "CrowInEffect"},
    {"二連斬撃", "DoubleAttackSlashEffect"},
    {"夢世界改", "DreamFogExEffect"},
    {"爆発", "ExplosionEffect"},
    {"下火", "FlameEffect"},
    {"浮遊", "FloatingEffect"},
    {"波動", "HadouEffect"},
    {"個別横揺れ", "HorizontalShakeEffect"},
    {"鉄格子", "IronGrilleEffect"},
    {"黒煙", "KokuenEffect"},
    {"光の柱", "LightPillarEffect"},
    {"好感度ちょっと上昇", "LoveLittleBitUpEffect"},
    {"好感度上昇", "LoveUpEffect"},
    {"目を開く", "OpeningEyeEffect"},
    {"覗き", "PeepingEffect"},
    {"毒", "PoisonEffect"},
    {"前揺れ", "ScaleShakeEffect"},
    {"空光る", "ShiningSkyEffect"},
    {"刀", "SlashEffect"},
    {"雷", "ThunderEffect"},
    {"電撃", "ThunderForPositionEffect"},
    {"常世", "TokoyoEffect"},
    {"常世開門", "TokoyoKaimonEffect"},
    {"変身", "TransformEffect"},
    {"トランジション", "TransitionEffect"},
    {"個別縦揺れ", "VirticalShakeEffect"},
    {"画面揺らぎ", "WaveEffect"},
    {"湯気", "YugeEffect"},
};

// __cxa_demangle turns the typeid name into "Effects::Name" form. It returns a malloc'd buffer,
// freed here by std::free. On a nonzero status the mangled name is returned, so the comparison
// fails instead of crashing.
std::string ClassName(const Effects::Effect& effect) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(typeid(effect).name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? name.get() : typeid(effect).name();
}

// The names of the sample's effect table, in its order (CP932, as the engine reads them).
std::vector<std::string> SampleEffectNames() {
    // The SQL script sits in the source tree that TESSEL_SOURCE_DIR names.
    const auto path = std::filesystem::path(TESSEL_SOURCE_DIR) / "sample/db/gamedata.sql";
    // Read in binary so the CP932 bytes of the names reach SQLite unchanged.
    std::ifstream in(path, std::ios::binary);
    const std::string sql{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    SQLite::Connection db;
    std::vector<std::string> names;
    // An empty list here makes the size assertion fail rather than hide the problem.
    if (!db.Open(":memory:")) return names;
    TestSupport::Exec(db, sql);
    const auto query = db.Prepare("SELECT name FROM effect");
    std::string name;
    // A null statement ends the loop at once, and rows whose text cannot be read are skipped.
    while (query && query->Step())
        if (query->ColumnText(0, name)) names.push_back(name);
    return names;
}

class EffectNamesTest : public EffectsTest::EffectsFixture {};

TEST_F(EffectNamesTest, EveryNameOfTheEffectTableMakesAnEffectOfItsClass) {
    const std::vector<std::string> names = SampleEffectNames();
    // Equal sizes, with each distinct key of kClasses found below, mean the table holds exactly
    // these names, once each.
    ASSERT_EQ(names.size(), kClasses.size());
    for (const auto& [utf8, expected] : kClasses) {
        ASSERT_NE(std::find(names.begin(), names.end(), Sjis(utf8.c_str())), names.end()) << utf8;
        // NewEffect is used so only the class is checked, and no Initialize runs.
        const std::unique_ptr<Effects::Effect> effect = m_effects.NewEffect(Sjis(utf8.c_str()));
        ASSERT_NE(effect, nullptr) << utf8;
        EXPECT_EQ(ClassName(*effect), "Effects::" + expected) << utf8;
    }
}

TEST_F(EffectNamesTest, EveryEffectStartedWithoutItsPicturesRunsAndGoes) {
    for (const auto& [utf8, expected] : kClasses) {
        SCOPED_TRACE(utf8);
        Start(utf8);
        // Only the first of the three frames draws, and each frame ends with RemoveFinished.
        for (int frame = 0; frame < 3; ++frame) Frame(frame == 0);
        m_effects.RemoveAll();
        // Exchange effects may name themselves the running transition, so the check confirms
        // RemoveAll cleared it.
        EXPECT_EQ(m_effects.GetRunningTransition(), nullptr);
    }
}

}  // namespace
