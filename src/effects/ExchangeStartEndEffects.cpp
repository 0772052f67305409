/*
 * Registers the four start and end effect pairs under their script names and implements how they
 * drive a transition's main effect. A driver stores its main only as a serial and resolves it on
 * the top layer through LiveMain each time, so a main that has left the layer reads as null
 * instead of a stale pointer. A start creates its main through the effect manager and adds it to
 * the scene. An end looks its main up by name on the top layer and calls RequestEnd on it. After
 * that, both copy the main's m_finished every update and finish once the main finishes or is gone.
 */
#include "effects/ExchangeStartEndEffects.h"

#include "effects/EffectManager.h"
#include "objects/ObjectManager.h"

namespace Effects {
namespace {

// The script names, in the engine's CP932.
const EffectRegistration<ColorFadeInExchangeStartEffect> kFadeInStart(
    "\x83\x74\x83\x46\x81\x5b\x83\x68\x83\x43\x83\x93\x8a\x4a\x8e\x6e");  // フェードイン開始
const EffectRegistration<ColorFadeInExchangeEndEffect> kFadeInEnd(
    "\x83\x74\x83\x46\x81\x5b\x83\x68\x83\x43\x83\x93\x8f\x49\x97\xb9");  // フェードイン終了
const EffectRegistration<ColorFadeOutExchangeStartEffect> kFadeOutStart(
    "\x83\x74\x83\x46\x81\x5b\x83\x68\x83\x41\x83\x45\x83\x67\x8a\x4a\x8e\x6e");  // フェードアウト開始
const EffectRegistration<ColorFadeOutExchangeEndEffect> kFadeOutEnd(
    "\x83\x74\x83\x46\x81\x5b\x83\x68\x83\x41\x83\x45\x83\x67\x8f\x49\x97\xb9");  // フェードアウト終了
const EffectRegistration<FadeOutExchangeStartEffect> kBlackOutStart(
    "\x82\xe4\x82\xc1\x82\xad\x82\xe8\x88\xc3\x93\x5d");  // ゆっくり暗転
const EffectRegistration<FadeOutExchangeEndEffect> kBlackOutEnd(
    "\x82\xe4\x82\xc1\x82\xad\x82\xe8\x88\xc3\x93\x5d\x8f\x49\x97\xb9");  // ゆっくり暗転終了
const EffectRegistration<LeftFadeOutExchangeStartEffect> kSweepStart(
    "\x83\x74\x83\x46\x81\x5b\x83\x68\x8a\x4a\x8e\x6e\x8d\xb6\x82\xa9\x82\xe7");  // フェード開始左から
const EffectRegistration<LeftFadeOutExchangeEndEffect> kSweepEnd(
    "\x83\x74\x83\x46\x81\x5b\x83\x68\x8f\x49\x97\xb9\x8d\xb6\x82\xa9\x82\xe7");  // フェード終了左から

}  // namespace

// Looks the stored serial up again on every call. A serial of 0, a missing object manager or an
// object that is not an ExchangeMainEffect all give null.
ExchangeMainEffect* ExchangeDriverEffect::LiveMain() const {
    const Objects::ObjectManager* objects = Objects::ObjectManager::GetCurrent();
    return dynamic_cast<ExchangeMainEffect*>(
        objects ? objects->FindInLayerBySerial(kTopLayer, m_main) : nullptr);
}

void ExchangeDriverEffect::Keep(Effects::Effect* main) {
    auto* kept = dynamic_cast<ExchangeMainEffect*>(main);
    // An effect of another class is ignored and m_main keeps its value (0 for a fresh driver), so
    // LiveMain then finds nothing and the driver finishes on its first update.
    if (!kept || !IsExpectedMain(*kept)) return;
    m_main = kept->GetSerial();
}

void ExchangeDriverEffect::Update() {
    const ExchangeMainEffect* main = LiveMain();
    // A main that has vanished counts as finished (1), so a driver cannot wait forever on a main
    // that was cleared away.
    m_finished = main ? main->m_finished : 1;
}

void ExchangeStartEffect::Initialize() {
    const EffectManager* effects = EffectManager::GetInstance();
    // Only starts whose PassesArgument returns true forward their own argument; the others give
    // the main an empty string.
    std::unique_ptr<Effect> main =
        effects ? effects->Create(MainName(), Objects::ObjectManager::LayerName(kTopLayer),
                                  PassesArgument() ? m_argument : std::string(), nullptr)
                : nullptr;
    // A missing manager or a failed creation also returns here with m_main still 0, so the start's
    // first Update finishes it.
    if (!main || !IsExpectedMain(*main)) {
        // Another class under the main's name would not be driven: it goes at once.
        if (main) main->Finalize();
        return;
    }
    // AddToScene takes ownership of the main. Keep gets the scene's pointer back and records only
    // its serial, because the driver does not own the main.
    Keep(Effect::AddToScene(std::move(main)));
}

void ExchangeEndEffect::Initialize() {
    const Objects::ObjectManager* objects = Objects::ObjectManager::GetCurrent();
    // The name lookup goes through Keep, so an object under that name but of another class is not
    // adopted, and the end finishes at once below.
    Keep(dynamic_cast<Effect*>(objects ? objects->FindInLayer(kTopLayer, MainName()) : nullptr));
    ExchangeMainEffect* main = LiveMain();
    if (main)
        main->RequestEnd();
    else
        m_finished = 1;
}

void ColorFadeInExchangeEndEffect::Update() {
    ExchangeDriverEffect::Update();
    // Until the main finishes, this only copies the main's state, as every driver does.
    if (m_finished == 0) return;
    // Only its own wait: another transition may be running by now.
    if (EffectManager* effects = EffectManager::GetInstance()) effects->ForgetEffect(this);
}

}  // namespace Effects
