// A thumb dragged along a track, horizontally or vertically, between two pixel limits
// relative to the scrollbar's position. Reports moves of the thumb with the value-changed
// event; owners read and set the position as a ratio.
#pragma once

#include <string>

#include "controls/Control.h"
#include "objects/Board.h"
#include "objects/BoardPtr.h"

namespace Controls {

class Scrollbar : public Control {
public:
    static constexpr int kVertical = 1;

    int GetWidth() override { return m_trackBoard.width; }
    int GetHeight() override { return m_trackBoard.height; }
    // Makes the quads; swaps min and max when the file gave them the wrong way round, which
    // inverts the ratio.
    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void DrawWith(const Drawing::Matrix* parent) override;
    void Draw() override { DrawWith(nullptr); }

    void OnLeftButtonDown(const Input::Point& position) override;
    void OnLeftButtonUp(const Input::Point& position) override;
    void OnMouseMove(const Input::Point& position) override;

    // Thumb position / (max - min), min not subtracted; 0 when max equals min.
    double GetRatio() const;
    // Places the thumb; no clamping and no event.
    void SetRatio(double ratio);

    std::string m_image;  // under the texture folder's "UI\"
    int m_orientation = 0;
    int m_inverted = 0;
    int m_min = 0;
    int m_max = 0;
    int m_grabOffset = 0;
    Objects::Board m_trackBoard{};
    Objects::Board m_thumbBoard{};
    Objects::Board m_dragThumbBoard{};
    int m_thumbX = 0;
    int m_thumbY = 0;
    int m_dragging = 0;
    Objects::BoardPtr m_trackQuad;
    Objects::BoardPtr m_thumbQuad;
    int m_thumbVisible = 1;

private:
    bool IsVertical() const { return m_orientation == kVertical; }
    int& ThumbCoordinate() { return IsVertical() ? m_thumbY : m_thumbX; }
    int ThumbCoordinate() const { return IsVertical() ? m_thumbY : m_thumbX; }
    void DrawThumb(const Drawing::Matrix& matrix);
};

}  // namespace Controls
