/*
 * Holds the scene's objects in a fixed set of layers, owning each one it lists. Every frame Update
 * runs the objects layer by layer and then deletes the queued ones, and the draw calls draw the
 * visible objects from the lowest layer up. Left presses go to the first control under the
 * pointer, topmost layer first. A process-wide current manager takes deferred deletions, and the
 * static helpers map script layer names to indices and layers to anchor positions from the
 * settings.
 */
#include "objects/ObjectManager.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "audio/SoundManager.h"
#include "controls/Control.h"
#include "input/InputManager.h"
#include "objects/EventImage.h"
#include "setting/SettingManager.h"
#include "utility/TextConversion.h"

namespace Objects {
namespace {

// The manager DeleteLaterInCurrent uses; set by SetCurrent and cleared by a destructor only when
// it points to that manager.
ObjectManager* g_current = nullptr;

// Names as scripts write them, CP932 in the engine; converted once from the UTF-8 source.
const std::array<std::string, ObjectManager::kLayerCount>& LayerNames() {
    // Built once on first use; index i of the array names layer i, the same order kAnchors
    // follows.
    static const std::array<std::string, ObjectManager::kLayerCount> names = [] {
        constexpr std::array<const char*, ObjectManager::kLayerCount> utf8{
            "背景下",       "背景上",       "エフェクト下", "立ち絵左外",
            "立ち絵右外",   "立ち絵左",     "立ち絵右",     "立ち絵中左",
            "立ち絵中右",   "立ち絵中",     "立ち絵１",     "立ち絵２",
            "立ち絵３",     "立ち絵４",     "イベント下",   "イベント上",
            "エフェクト上", "フェイス下",   "フェイス上",   "エフェクトフェイス",
            "UI",           "上フェイス下", "上フェイス上", "上エフェクトフェイス",
            "最前面"};
        std::array<std::string, ObjectManager::kLayerCount> converted;
        std::transform(utf8.begin(), utf8.end(), converted.begin(),
                       [](const char* name) { return Utility::Utf8ToString(name); });
        return converted;
    }();
    return names;
}

// The anchor field of each layer; null for the UI layer, which has none.
using AnchorField = Setting::SettingPoint Setting::PositionSetting::*;
// Indexed like the layer names; the three upper face layers reuse the anchors of the face layers.
constexpr std::array<AnchorField, ObjectManager::kLayerCount> kAnchors{
    &Setting::PositionSetting::backgroundLower,
    &Setting::PositionSetting::backgroundUpper,
    &Setting::PositionSetting::effectLower,
    &Setting::PositionSetting::characterLeftOut,
    &Setting::PositionSetting::characterRightOut,
    &Setting::PositionSetting::characterLeft,
    &Setting::PositionSetting::characterRight,
    &Setting::PositionSetting::characterCenterLeft,
    &Setting::PositionSetting::characterCenterRight,
    &Setting::PositionSetting::characterCenter,
    &Setting::PositionSetting::character01,
    &Setting::PositionSetting::character02,
    &Setting::PositionSetting::character03,
    &Setting::PositionSetting::character04,
    &Setting::PositionSetting::eventLower,
    &Setting::PositionSetting::eventUpper,
    &Setting::PositionSetting::effectUpper,
    &Setting::PositionSetting::faceLower,
    &Setting::PositionSetting::faceUpper,
    &Setting::PositionSetting::effectFace,
    nullptr,
    &Setting::PositionSetting::faceLower,
    &Setting::PositionSetting::faceUpper,
    &Setting::PositionSetting::effectFace,
    &Setting::PositionSetting::mostfront,
};

}  // namespace

// Every valid index has a list from the start; without an input manager the manager gets no input
// events.
ObjectManager::ObjectManager() : m_layers(kLayerCount) {
    if (Input::InputManager* input = Input::InputManager::GetInstance()) {
        input->AddMouseListener(this);
        input->AddKeyboardListener(this);
    }
}

ObjectManager::~ObjectManager() {
    // Unregisters from input and finalises and deletes every listed object.
    Release();
    if (g_current == this) g_current = nullptr;
}

ObjectManager* ObjectManager::GetCurrent() { return g_current; }

void ObjectManager::SetCurrent(ObjectManager* manager) { g_current = manager; }

void ObjectManager::DeleteLaterInCurrent(Object* object) {
    // Without a current manager the object is not queued and stays with whoever holds it.
    if (g_current) g_current->DeleteLater(object);
}

bool ObjectManager::AddObject(Object* object, int layer) {
    Layer* list = GetLayer(layer);
    // Rejects null, an out-of-range layer and an object already in that layer; the check does not
    // look at other layers.
    if (!object || !list) return false;
    if (std::any_of(list->begin(), list->end(),
                    [object](const auto& held) { return held.get() == object; }))
        return false;
    // The layer owns the object from here on.
    list->emplace_back(object);
    object->m_layer = layer;
    return true;
}

void ObjectManager::RemoveObject(Object* object, int layer) {
    Layer* list = GetLayer(layer);
    if (!object || !list) return;
    for (auto it = list->begin(); it != list->end();) {
        if (it->get() == object) {
            (void)it->release();
            it = list->erase(it);
        } else {
            ++it;
        }
    }
}

ObjectManager::Layer* ObjectManager::GetLayer(int layer) {
    if (layer < 0 || static_cast<std::size_t>(layer) >= m_layers.size()) return nullptr;
    return &m_layers[static_cast<std::size_t>(layer)];
}

// Appends to the list as given; earlier contents are kept.
void ObjectManager::GetLayerObjects(int layer, std::list<Object*>& objects) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= m_layers.size()) return;
    for (const auto& object : m_layers[static_cast<std::size_t>(layer)])
        objects.push_back(object.get());
}

Object* ObjectManager::FindInLayer(int layer, const std::string& name) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= m_layers.size()) return nullptr;
    const Layer& list = m_layers[static_cast<std::size_t>(layer)];
    // Searched from the back, so of two objects with the same name in a layer the later added
    // wins.
    const auto it = std::find_if(list.rbegin(), list.rend(),
                                 [&name](const auto& held) { return held->m_name == name; });
    return it == list.rend() ? nullptr : it->get();
}

Object* ObjectManager::FindByName(const std::string& name) const {
    // Lower layers are searched first.
    for (int layer = 0; layer < static_cast<int>(m_layers.size()); ++layer)
        if (Object* found = FindInLayer(layer, name)) return found;
    return nullptr;
}

bool ObjectManager::Contains(const Object* object) const {
    if (!object) return false;
    return std::any_of(m_layers.begin(), m_layers.end(), [object](const Layer& list) {
        return std::any_of(list.begin(), list.end(),
                           [object](const auto& held) { return held.get() == object; });
    });
}

Object* ObjectManager::FindInLayerBySerial(int layer, std::uint64_t serial) const {
    // Serial 0 matches nothing, since no object carries it.
    if (serial == 0 || layer < 0 || static_cast<std::size_t>(layer) >= m_layers.size())
        return nullptr;
    const Layer& list = m_layers[static_cast<std::size_t>(layer)];
    const auto it = std::find_if(list.begin(), list.end(), [serial](const auto& held) {
        return held->GetSerial() == serial;
    });
    return it == list.end() ? nullptr : it->get();
}

Object* ObjectManager::FindBySerial(std::uint64_t serial) const {
    for (int layer = 0; layer < static_cast<int>(m_layers.size()); ++layer)
        if (Object* found = FindInLayerBySerial(layer, serial)) return found;
    return nullptr;
}

template <typename Action>
void ObjectManager::ForEachInLayers(int first, int last, Action action) {
    // The range is inclusive and is cut at the layer count.
    for (int layer = first; layer <= last && layer < static_cast<int>(m_layers.size()); ++layer) {
        Layer& list = m_layers[static_cast<std::size_t>(layer)];
        // Stepping past the object before acting lets it leave its layer meanwhile.
        for (auto it = list.begin(); it != list.end();) {
            // The iterator is already past the object, so the action may take that object out of
            // its list.
            Object* object = (it++)->get();
            action(*object);
        }
    }
}

void ObjectManager::Update() {
    // An update may add or remove any object of any layer (commands and effects do), so
    // each layer's objects are listed first and each is updated only while still listed.
    std::vector<Object*> listed;
    for (std::size_t layer = 0; layer < m_layers.size(); ++layer) {
        listed.clear();
        for (const auto& object : m_layers[layer]) listed.push_back(object.get());
        for (Object* object : listed) {
            // Release during an update leaves no layers: the loop stops and this frame's deletions
            // are not flushed.
            if (layer >= m_layers.size()) return;  // released meanwhile
            const Layer& list = m_layers[layer];
            if (std::any_of(list.begin(), list.end(),
                            [object](const auto& held) { return held.get() == object; }))
                object->Update();
        }
    }
    // Deletion waits until every object has been updated, so no update meets an object freed this
    // frame.
    FlushDeleted();
}

void ObjectManager::DrawLayers(int first, int last) {
    ForEachInLayers(first, last, [](Object& object) {
        // Only exactly 1 is drawn: 0 or 2 both hide the object.
        if (object.m_visible == 1) object.Draw();
    });
}

void ObjectManager::Draw() { DrawLayers(0, kLayerCount - 1); }

// Stops just below the UI layer.
void ObjectManager::DrawBelowUi() { DrawLayers(0, kUiLayer - 1); }

// Starts just above the UI layer and stops before the last layer.
void ObjectManager::DrawUpperFaces() { DrawLayers(kUiLayer + 1, kLayerCount - 2); }

void ObjectManager::DeleteLater(Object* object) {
    // Null and objects already queued are ignored.
    if (object &&
        std::find(m_deleteQueue.begin(), m_deleteQueue.end(), object) == m_deleteQueue.end())
        m_deleteQueue.push_back(object);
}

void ObjectManager::FlushDeleted() {
    // Only what the layers own is deleted: an object queued while a layout or window holds
    // it stays with its holder.
    std::vector<Object*> queue;
    // Swapped out first, so anything queued while these are deleted waits for the next flush.
    queue.swap(m_deleteQueue);
    for (Object* object : queue) {
        std::unique_ptr<Object> owned;
        for (Layer& list : m_layers) {
            for (auto it = list.begin(); it != list.end();) {
                if (it->get() == object) {
                    Object* taken = it->release();
                    // An object listed in more than one layer is deleted once: the first entry
                    // found owns it, later ones are only released. It is deleted without Finalize
                    // when owned goes out of scope.
                    if (!owned) owned.reset(taken);
                    it = list.erase(it);
                } else {
                    ++it;
                }
            }
        }
    }
}

void ObjectManager::Clear() {
    // Each object is finalised and deleted.
    for (Layer& list : m_layers) ReleaseList(list);
    // Every queued object is gone; a new one at a freed address must not be taken for it.
    m_deleteQueue.clear();
}

void ObjectManager::Release() {
    if (Input::InputManager* input = Input::InputManager::GetInstance()) {
        input->RemoveMouseListener(this);
        input->RemoveKeyboardListener(this);
    }
    Clear();
    // With no layers left every layer index is out of range, so the manager takes no more objects.
    m_layers.clear();
    m_deleteQueue.clear();
}

void ObjectManager::ReleaseList(Layer& list) {
    while (!list.empty()) {
        std::unique_ptr<Object> object = std::move(list.front());
        // Popped before Finalize, so the object is out of the list while it finalises; it is
        // deleted at the end of the iteration.
        list.pop_front();
        object->Finalize();
    }
}

int ObjectManager::LayerIndexFromName(const std::string& name) {
    // Empty or unknown names give kLayerCount, an index every layer look-up rejects; the match is
    // byte for byte against the converted names.
    if (name.empty()) return kLayerCount;
    const auto& names = LayerNames();
    return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
}

const std::string& ObjectManager::LayerName(int layer) {
    // An out-of-range layer gets a reference to this empty string.
    static const std::string none;
    return layer < 0 || layer >= kLayerCount ? none : LayerNames()[static_cast<std::size_t>(layer)];
}

Setting::SettingPoint ObjectManager::GetLayerPosition(int layer) {
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    // No settings, an out-of-range layer or the UI layer all give a default point.
    if (!settings || layer < 0 || layer >= kLayerCount) return {};
    const AnchorField field = kAnchors[static_cast<std::size_t>(layer)];
    return field ? settings->m_positionSetting.*field : Setting::SettingPoint{};
}

void ObjectManager::FadeOutEventImages(int layer) {
    Layer* list = GetLayer(layer);
    if (!list) return;
    for (const auto& object : *list) {
        // Objects of other kinds in the layer are left as they are.
        if (auto* image = dynamic_cast<EventImage*>(object.get())) {
            image->m_fadeStep = 16;
            image->m_fadeState = EventImage::kFadeOut;
        }
    }
}

void ObjectManager::BindGainListenersOfLayer(const std::string& layerName,
                                             const std::string& soundName) {
    // An unknown layer name, or no sound manager, binds nothing.
    Layer* list = GetLayer(LayerIndexFromName(layerName));
    Audio::SoundManager* sound = Audio::SoundManager::GetInstance();
    if (!list || !sound) return;
    for (const auto& object : *list)
        if (auto* listener = dynamic_cast<Audio::SoundManager::IGainListener*>(object.get()))
            sound->AddGainListener(soundName, listener);
}

void ObjectManager::OnLeftButtonDown(const Input::Point& position) {
    // Topmost layer first; within a layer the first listed object first.
    for (auto layer = m_layers.rbegin(); layer != m_layers.rend(); ++layer) {
        for (const auto& object : *layer) {
            auto* control = dynamic_cast<Controls::Control*>(object.get());
            if (!control) continue;
            const std::int64_t left = TruncateToInt(control->m_x + control->m_offsetX);
            const std::int64_t top = TruncateToInt(control->m_y + control->m_offsetY);
            // Example: a control at x 100 with offset -10 and width 50 takes x from 90 to 139;
            // 64-bit edges keep left plus width from overflowing.
            if (position.x >= left && position.x < left + control->GetWidth() &&
                position.y >= top && position.y < top + control->GetHeight()) {
                static_cast<Input::IMouseListener*>(control)->OnLeftButtonDown(position);
                // Only the first control hit gets the press; objects that are not controls are
                // never tested.
                return;
            }
        }
    }
}

}  // namespace Objects
