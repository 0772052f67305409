// The 25 layers of drawable objects of one scene, the deferred deletion of objects that end
// their own life, look-ups by name and the delivery of a left press to the topmost control.
//
// Layer 0 is drawn first (backmost), 24 last. The manager owns every object in its layers;
// an object sits in at most one layer of one manager. Every live manager listens to the input
// manager, so a press also reaches the controls of scenes suspended under the current one.
// Main thread only.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "input/IKeyboardListener.h"
#include "input/IMouseListener.h"
#include "objects/Object.h"
#include "setting/SettingRecords.h"

namespace Objects {

class ObjectManager : public Input::IMouseListener, public Input::IKeyboardListener {
public:
    using Layer = std::list<std::unique_ptr<Object>>;

    static constexpr int kLayerCount = 25;
    static constexpr int kUiLayer = 20;

    // Registers with the input manager (when there is one).
    ObjectManager();
    ~ObjectManager();
    ObjectManager(const ObjectManager&) = delete;
    ObjectManager& operator=(const ObjectManager&) = delete;

    // The manager of the current scene, on which objects that end a fade-out queue
    // themselves; the scene framework sets it when the current scene changes. Null when none.
    static ObjectManager* GetCurrent();
    static void SetCurrent(ObjectManager* manager);
    // DeleteLater on the current manager; nothing without one.
    static void DeleteLaterInCurrent(Object* object);

    // Takes ownership and appends; false (the caller keeps the object) for null, an index
    // outside the layers, or an object already in that layer.
    bool AddObject(Object* object, int layer);
    // Removes every occurrence from the layer and hands ownership back to the caller.
    void RemoveObject(Object* object, int layer);
    // The layer's own list; null for an index outside the layers.
    Layer* GetLayer(int layer);
    // Appends the layer's objects, still owned here, to `objects`.
    void GetLayerObjects(int layer, std::list<Object*>& objects) const;
    // The last object of that name in the layer.
    Object* FindInLayer(int layer, const std::string& name) const;
    // FindInLayer over layers 0..24: the first layer with a match wins.
    Object* FindByName(const std::string& name) const;
    bool Contains(const Object* object) const;
    // The object carrying that serial (Object::GetSerial) in the layer / in any layer; null
    // once it has left them, however its address has been reused since.
    Object* FindInLayerBySerial(int layer, std::uint64_t serial) const;
    Object* FindBySerial(std::uint64_t serial) const;

    // Every object of every layer, visible or not, then FlushDeleted.
    void Update();
    // Objects whose visible field is exactly 1: all layers, 0..19, 21..23.
    void Draw();
    void DrawBelowUi();
    void DrawUpperFaces();

    // Queues an object of this manager's layers for deletion at the end of the update.
    void DeleteLater(Object* object);
    // Deletes the queued objects without Finalize (their destructors free what they hold).
    void FlushDeleted();
    // Finalises and deletes every object; the layers stay.
    void Clear();
    // Leaves the input lists, finalises and deletes every object and drops the layers: adds
    // are refused from then on and look-ups find nothing.
    void Release();
    // Finalises and deletes every object of the list, which is emptied.
    static void ReleaseList(Layer& list);

    // 25 for an empty name or one that is not a layer name.
    static int LayerIndexFromName(const std::string& name);
    // The layer's name; empty outside 0..24.
    static const std::string& LayerName(int layer);
    // The layer's default anchor from PositionSetting ((0, 0) for the UI layer, outside
    // 0..24, or without settings).
    static Setting::SettingPoint GetLayerPosition(int layer);

    // Event pictures of the layer fade out (step 16) and then delete themselves.
    void FadeOutEventImages(int layer);
    // Every object of the named layer that listens to gain gets the sound's gain.
    void BindGainListenersOfLayer(const std::string& layerName, const std::string& soundName);

    // The topmost control under the pointer (layer 24 first, within a layer the earliest
    // added) receives the press.
    void OnLeftButtonDown(const Input::Point& position) override;

private:
    template <typename Action>
    void ForEachInLayers(int first, int last, Action action);
    void DrawLayers(int first, int last);

    std::vector<Layer> m_layers;
    std::vector<Object*> m_deleteQueue;
};

}  // namespace Objects
