// What the stage commands (set, accessory, picture, move, the look commands, clear) share:
// the roles of the layers, the frame rate that turns milliseconds into frames, the opacity
// that replaces a fade-in, the check of the file names scripts give, and the fade step of a
// fade over a number of frames. Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace Objects {
class Object;
}

namespace Scenario {

enum StageLayer : int {
    kBackgroundLowerLayer = 0,
    kBackgroundUpperLayer = 1,
    kFirstStandLayer = 3,
    kLastStandLayer = 13,
    kEventLowerLayer = 14,
    kEventUpperLayer = 15,
    kFaceLowerLayer = 17,
    kFaceUpperLayer = 18,
    kUpperFaceLowerLayer = 21,
    kUpperFaceUpperLayer = 22,
    kFrontLayer = 24,
};

bool IsBackgroundLayer(int layer);
bool IsStandLayer(int layer);
bool IsEventLayer(int layer);
bool IsFaceLayer(int layer);

// The C library's "%f" scan; 0 when the text does not start with a number.
float ScanFloat(const std::string& text);

// The settings' frame rate ("gameFps"); 0 without settings.
int GameFps();

// "%d" of `alphaText` (0 when it is no number), clamped to 0..255, becomes the opacity; a
// character, background or accessory that was fading in is shown as it is now.
void ApplyAlpha(Objects::Object& object, const std::string& alphaText);

// Whether a file name from a script or a save stays inside its resource folder; one line
// under the command's tag when it does not.
bool IsAcceptedFileName(std::string_view keyword, const std::string& name);

// The opacity taken away per frame to fade `opacity` out in `steps` frames: `fallback` when
// there are no steps or the fade would take a single frame, and never below 1, so that a
// fade longer than the opacity still ends.
int FadeStep(int opacity, int steps, int fallback);

}  // namespace Scenario
