// A movie as a background of the play scene: looping and muted, it fades, glides, is cleared
// and saved exactly as the image backgrounds are, and draws its current frame at its position
// plus its section offset, with its opacity and corner colours.
//
// The movie plays on an embedded movie board whose quad stands at (0, 0); the background
// places it through its own transform, so a move or a restored offset moves the picture.
// Deleting the background (at the end of a clear's fade, or with its layer) closes the movie
// before its frame texture goes. Main thread only.
#pragma once

#include <string>

#include "objects/Background.h"
#include "objects/MovieBoard.h"

namespace Objects {

class MovieBackground : public Background {
public:
    // Opens the path (without extension) + ".dat", muted, and starts it looping. False, with
    // nothing open, when the movie cannot be played.
    bool Open(const std::string& path);
    void Finalize() override;
    // The fade and the glide of a background, then the loop of the movie.
    void Update() override;
    // The current frame under the movie's frame lock.
    void DrawWith(const Drawing::Matrix* parent) override;
    void Draw() override { DrawWith(nullptr); }

    MovieBoard m_movie;
};

}  // namespace Objects
