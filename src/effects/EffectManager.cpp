#include "effects/EffectManager.h"

#include <list>

#include "debug/DebugManager.h"
#include "io/DataBaseManager.h"
#include "objects/ObjectManager.h"
#include "sqlite/PreparedStatement.h"

namespace Effects {

void RegisterEffectFactory(std::string scriptName, EffectFactory factory) {
    EffectRegistry::AppendRecord(std::move(scriptName), factory);
}

void EffectManager::Initialize() {
    for (auto& [name, factory] : Utility::FirstOfEachName(EffectRegistry::TakeRecords()))
        if (factory) m_factories.try_emplace(name, factory);
    m_runningTransition = nullptr;
    LoadEffectTable();
}

void EffectManager::LoadEffectTable() {
    IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance();
    auto statement =
        databases
            ? databases->m_gameData.Prepare("select name, issave, isexchange, isskip from effect")
            : nullptr;
    if (!statement) {
        Debug::DebugManager::Log("<effect> the effect table cannot be read");
        return;
    }
    std::string name;
    while (statement->Step()) {
        if (!statement->ColumnText(0, name) || name.empty()) continue;
        if (statement->ColumnInt(1) == 1) m_saveNames.insert(name);
        if (statement->ColumnInt(2) == 1) m_exchangeNames.insert(name);
        if (statement->ColumnInt(3) == 1) m_skipNames.insert(name);
    }
    if (!statement->IsDone())
        Debug::DebugManager::Log("<effect> reading the effect table failed part way");
}

std::unique_ptr<Effect> EffectManager::NewEffect(const std::string& scriptName) const {
    const auto found = m_factories.find(scriptName);
    return found == m_factories.end() ? nullptr : found->second();
}

std::unique_ptr<Effect> EffectManager::Create(const std::string& scriptName,
                                              const std::string& position,
                                              const std::string& argument,
                                              Scenes::Scene* owner) const {
    std::unique_ptr<Effect> effect = NewEffect(scriptName);
    if (!effect) return nullptr;
    effect->m_argument = argument;
    effect->m_position = position;
    effect->m_name = scriptName;
    effect->m_owner = owner;
    effect->Initialize();
    return effect;
}

bool EffectManager::IsExchange(const std::string& scriptName) const {
    return m_exchangeNames.contains(scriptName);
}

bool EffectManager::IsSkip(const std::string& scriptName) const {
    return scriptName.empty() || m_skipNames.contains(scriptName);
}

bool EffectManager::IsSave(const Effect* effect) const {
    if (!effect || effect->m_name.empty()) return false;
    return m_saveNames.contains(effect->m_name) && !effect->IsSwitchedOff() &&
           !effect->HasGivenUp();
}

void EffectManager::ForgetEffect(const Effect* effect) {
    if (effect && m_runningTransition == effect) m_runningTransition = nullptr;
}

template <typename Predicate>
void EffectManager::RemoveEffectsWhere(Predicate shouldEnd) {
    Objects::ObjectManager* objects = Objects::ObjectManager::GetCurrent();
    if (!objects) return;
    bool ended = false;
    for (int layer = 0; layer < Objects::ObjectManager::kLayerCount; ++layer) {
        // A copy, taken when the layer's turn comes: an ending effect may delete objects it
        // placed itself, later in its own layer's walk or in a higher layer.
        std::list<Objects::Object*> copy;
        objects->GetLayerObjects(layer, copy);
        for (Objects::Object* object : copy) {
            // Once an effect has ended, its Finalize may have deleted objects of the copy.
            if (ended && !objects->Contains(object)) continue;
            auto* effect = dynamic_cast<Effect*>(object);
            if (effect && shouldEnd(*effect)) {
                End(effect);
                ended = true;
            }
        }
    }
}

void EffectManager::End(Effect* effect) {
    // Every layer, not only the GetLayer one: an effect whose layer index changed after it
    // was placed would otherwise stay linked after its deletion.
    if (Objects::ObjectManager* objects = Objects::ObjectManager::GetCurrent())
        for (int layer = 0; layer < Objects::ObjectManager::kLayerCount; ++layer)
            objects->RemoveObject(effect, layer);
    effect->Finalize();
    delete effect;  // the destructor clears the running transition when it names the effect
}

void EffectManager::RemoveFinished() {
    RemoveEffectsWhere([](Effect& effect) { return effect.HasGivenUp() || effect.IsFinished(); });
}

void EffectManager::Remove(Effect* effect) {
    if (!effect) return;
    // Deleting an effect that the current scene does not hold would leave it linked elsewhere.
    Objects::ObjectManager* objects = Objects::ObjectManager::GetCurrent();
    if (!objects || !objects->Contains(effect)) {
        Debug::DebugManager::Log("<effect> not removed: the effect is not in the current scene");
        return;
    }
    End(effect);
}

void EffectManager::RemoveAll() {
    RemoveEffectsWhere([](Effect&) { return true; });
}

}  // namespace Effects
