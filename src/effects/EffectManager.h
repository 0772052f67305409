// The effect service: the registry of effect factories by script name, the flags of the game
// database's `effect` table (saved, transition, skipped), the running transition the
// scenario waits on, and the removal of effects from the current scene's layers.
//
// Effect classes register during static initialisation (RegisterEffectFactory, or an
// EffectRegistration object); Initialize takes those records once (the first registration
// of a name wins) and reads the table. Script names compare byte for byte (CP932), with no
// case folding or trimming. "The current scene" is the object manager that
// Objects::ObjectManager::GetCurrent names. The manager deletes no effect when it goes.
// Main thread only, registration aside.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "effects/Effect.h"
#include "utility/NameRegistry.h"
#include "utility/Singleton.h"

namespace Effects {

// Returns a new effect of its class, constructed but neither configured nor initialised.
using EffectFactory = std::unique_ptr<Effect> (*)();
using EffectRegistry = Utility::NameRegistry<Effect, EffectFactory>;

// Called once per effect class from a static initialiser.
void RegisterEffectFactory(std::string scriptName, EffectFactory factory);

// Registers `EffectClass` under a script name when a static object of this type is made:
//     const Effects::EffectRegistration<AllShakeEffect> kRegistration("画面振動");
template <typename EffectClass>
struct EffectRegistration {
    explicit EffectRegistration(std::string scriptName) {
        RegisterEffectFactory(std::move(scriptName), []() -> std::unique_ptr<Effect> {
            return std::make_unique<EffectClass>();
        });
    }
};

class EffectManager : public Utility::Singleton<EffectManager> {
public:
    EffectManager() = default;
    ~EffectManager() override = default;

    // Takes the registrations made so far, clears the running transition and reads the table.
    void Initialize();
    // Reads the game database's `effect` table into the three lists; they stay empty when
    // the table cannot be read.
    void LoadEffectTable();

    // A new effect of the script name's class, not configured nor initialised; null for a
    // name that is not registered. The restore of a save configures it itself.
    std::unique_ptr<Effect> NewEffect(const std::string& scriptName) const;
    // A configured and initialised effect standing in no layer yet; null for a name that is
    // not registered. Place it with Effect::AddToScene.
    std::unique_ptr<Effect> Create(const std::string& scriptName, const std::string& position,
                                   const std::string& argument, Scenes::Scene* owner) const;

    bool IsExchange(const std::string& scriptName) const;
    // True for an empty name too.
    bool IsSkip(const std::string& scriptName) const;
    // Whether the effect is stored with a game: a named effect on the saved list that is
    // not switched off.
    bool IsSave(const Effect* effect) const;

    // Ends every effect of the current scene that reports itself finished; once per frame.
    void RemoveFinished();
    // Ends one effect of the current scene.
    void Remove(Effect* effect);
    // Ends every effect of the current scene, finished or not; other objects stay.
    void RemoveAll();

    // The transition effect the scenario waits on, or null; it stands in a layer, not here.
    Effect* GetRunningTransition() const { return m_runningTransition; }
    void SetRunningTransition(Effect* effect) { m_runningTransition = effect; }
    // Clears the running transition when it names `effect`: the effect is going, or has
    // covered or revealed the screen.
    void ForgetEffect(const Effect* effect);

private:
    // Walks the current scene's layers 0..24 over a copy of each and ends the effects for
    // which `shouldEnd` holds.
    template <typename Predicate>
    void RemoveEffectsWhere(Predicate shouldEnd);
    // Unlinks the effect from its layer of the current scene, finalises and deletes it.
    void End(Effect* effect);

    std::map<std::string, EffectFactory> m_factories;
    std::set<std::string> m_saveNames;
    std::set<std::string> m_exchangeNames;
    std::set<std::string> m_skipNames;
    Effect* m_runningTransition = nullptr;  // not owned; cleared by every removal of it
};

}  // namespace Effects
