// A decoration: one image cut from a sprite sheet with small frame-strip animations over it,
// which fades in and out and can glide in a straight line forever, re-entering on the far
// side each time it leaves the screen. With a jump block it is clickable (event 1 and the
// hand cursor); the jump target itself is only stored and saved.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/Control.h"
#include "objects/Animation.h"
#include "objects/Board.h"
#include "objects/BoardPtr.h"

namespace Controls {

class Accessory : public Control {
public:
    enum FadeMode {
        FadeNone = 0,
        FadeIn = 1,
        FadeOutAndDelete = 2,
        FadeOutAndKeep = 3,
    };
    struct Point {
        float x = 0.0f;
        float y = 0.0f;
    };

    int GetWidth() override { return m_board.width; }
    int GetHeight() override { return m_board.height; }
    // Makes the main quad from the sheet under the texture folder's "Accessory\"; the parts
    // share the sheet and start hidden. The start point becomes the position.
    void Initialize() override;
    void Finalize() override;
    void Update() override;
    // Nothing at opacity 0; parts take the accessory's colours and opacity.
    void DrawWith(const Drawing::Matrix* parent) override;
    void Draw() override { DrawWith(nullptr); }

    void OnLeftButtonDown(const Input::Point& position) override;
    void OnMouseMove(const Input::Point& position) override;

    // Null outside the list.
    Objects::Animation* GetPart(int index) const;
    Objects::Animation* FindPart(const std::string& name) const;
    // Any part looping or playing once.
    bool IsAnimating() const;
    // The points where the glide line from the start point along the move step enters and
    // leaves the screen, grown by the accessory's size. Kept as they were unless the line
    // crosses the edges exactly twice.
    void ComputeExitPoint();
    // The box at the truncated position (offset not counted) when there is a jump block.
    bool HitJumpBox(const Input::Point& position);

    static Point IntersectLines(const Point& p1, const Point& p2, const Point& q1, const Point& q2);

    int m_fadeMode = FadeNone;
    int m_fadeStep = 0;   // 0 when a fade starts means at once
    std::string m_image;  // under the texture folder's "Accessory\"
    Objects::Board m_board{};
    std::vector<std::unique_ptr<Objects::Animation>> m_parts;
    Objects::BoardPtr m_mainQuad;
    Point m_start;
    std::string m_jumpFile;
    std::string m_jumpBlock;
    Point m_entry;
    Point m_exit;

private:
    void StepFade();
    void StepGlide();
};

}  // namespace Controls
