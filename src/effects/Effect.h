// Base of every screen effect a script can start: an object standing in one layer of the
// current scene, updated and drawn with its layer, and ended only by the effect manager's
// removals or by the clearing of its scene's layers.
//
// An effect is made by its factory with empty fields, configured (argument, position, name,
// owner), initialised, placed with AddToScene, and finalised right before it is deleted. Its
// destructor tells the effect manager, so the running transition never names a deleted
// effect, whichever way the effect goes. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "objects/Object.h"

namespace Objects {
class ObjectManager;
}

namespace Scenes {
class Scene;
}

namespace Effects {

class Effect : public Objects::Object {
public:
    Effect() = default;
    ~Effect() override;

    // Reads position and argument, builds the effect's boards and starts it.
    void Initialize() override = 0;
    // Releases what Initialize made; always runs right before deletion.
    void Finalize() override = 0;
    void Update() override = 0;
    void Draw() override = 0;
    // Effects draw in Draw, without a parent transform.
    void DrawWith(const Drawing::Matrix* parent) override { (void)parent; }
    // True once the effect has run its course; RemoveFinished then ends it.
    virtual bool IsFinished() = 0;
    // The layer index (0..24) the effect stands on; 25 or more places it nowhere.
    virtual int GetLayer() { return 0; }
    // Puts what the effect moves back at its place of rest, so that a save stores the stage as
    // the script set it; the next update moves it on again. Most effects move nothing.
    virtual void PutAtRest() {}
    // True while a switchable overlay is switching off or is off: it is not saved then.
    virtual bool IsSwitchedOff() const { return false; }

    // For an effect that lacks what it needs (a picture, an animation, an owner): logs one
    // line naming the effect and what is missing, and marks it so that the next removal of
    // finished effects ends it and no save keeps it. Later calls log nothing more.
    void GiveUp(const std::string& missing);
    bool HasGivenUp() const { return m_givenUp; }
    // For an effect that goes on without what it lacks, drawing nothing of it until it ends by
    // itself or is cleared: logs one line naming the effect and what is missing.
    void GoOnWithout(const std::string& missing) const;
    // For an effect of several pictures, some of which could not be loaded (`missing`, each
    // named once): it goes on without them, one line each, while any other picture loaded;
    // with none loaded it has nothing to show and gives up.
    void TellMissingPictures(const std::vector<std::string>& missing, bool anyLoaded);

    // The layers of the scene the effect works on: its owner's, or the current scene's for an
    // effect made without an owner. A save is restored while the save screen is current, so
    // an effect that looks for its targets must not take the current scene for its own.
    Objects::ObjectManager* SceneLayers() const;

    std::string GetPosition() const { return m_position; }
    std::string GetArgument() const { return m_argument; }

    // Places the effect at the end of its GetLayer layer of the current scene, which takes
    // ownership. Without a current scene, or for an index outside the layers, the effect is
    // finalised and deleted instead (it would otherwise be held by nobody); null then.
    static Effect* AddToScene(std::unique_ptr<Effect> effect);

    // m_name (from Objects::Object) is the script name; m_layer is where it was placed.
    std::string m_argument;            // the script's argument text
    std::string m_position;            // the script's position text
    Scenes::Scene* m_owner = nullptr;  // the scene it was made for; not owned
    // Made again from a save's row rather than by the script: what its start once did to
    // other effects (an "off" switching an overlay) is already in the saved stage.
    bool m_restored = false;

private:
    bool m_givenUp = false;
};

// For the length of a save: every effect of the layers puts what it moves back at its place
// of rest, so that the save stores the stage as the script set it, and every object stands
// where it stood again when this goes, so that the picture goes on unchanged.
class StageAtRest {
public:
    explicit StageAtRest(Objects::ObjectManager& objects);
    ~StageAtRest();
    StageAtRest(const StageAtRest&) = delete;
    StageAtRest& operator=(const StageAtRest&) = delete;

private:
    struct Place {
        Objects::Object* object;  // the save deletes nothing meanwhile
        float x;
        float y;
    };
    std::vector<Place> m_places;
};

}  // namespace Effects
