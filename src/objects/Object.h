// Base of everything drawn: images, layouts, animations, texts, message windows, controls,
// characters, effects and scenes.
//
// An object is created, configured through its fields, initialised, handed to a layer (or to
// the layout or window that holds it), updated and drawn once per frame, and finally either
// finalised and deleted, or deleted through its manager's deletion queue without Finalize
// (each kind's destructor then frees what it still holds). Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "drawing/Matrix.h"

namespace Drawing {
class TextureBoard;
}

namespace Objects {

// A position truncated toward zero, as positions become pixels; clamped to the int range.
int TruncateToInt(float value);

class Object {
public:
    Object() = default;
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual int GetWidth() { return 0; }
    virtual int GetHeight() { return 0; }
    // Makes what the object draws (boards, children); Finalize releases it.
    virtual void Initialize() {}
    virtual void Finalize() {}
    virtual void Update() {}
    // Draws under a parent transform (null: none).
    virtual void DrawWith(const Drawing::Matrix* parent) { (void)parent; }
    virtual void Draw() {}

    // A number no other object of the process ever carries (never 0). Whoever may outlive an
    // object keeps this rather than its address and finds it again through its manager, so
    // that a later object made at a freed address is never taken for it.
    std::uint64_t GetSerial() const { return m_serial; }

    std::string m_name;  // look-ups compare it byte for byte
    float m_x = 0;       // top-left corner in game pixels
    float m_y = 0;
    float m_offsetX = 0;  // added to the position wherever the object is drawn or hit-tested
    float m_offsetY = 0;
    int m_opacity = 0;  // 0..255, the alpha handed to the object's quads
    int m_visible = 1;  // only 1 counts as visible to the layer drawing
    int m_layer = 0;    // the layer the object was last added to
    float m_moveStepX = 0;  // per-frame glide step of the kinds that glide
    float m_moveStepY = 0;
    // Corner colours in the order top-left, bottom-left, top-right, bottom-right.
    std::array<std::uint32_t, 4> m_colors{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    int m_keepOwnOpacity = 0;  // a layout does not impose its opacity on this object

protected:
    // The translation by position plus offset, applied before the parent (when given).
    Drawing::Matrix ObjectMatrix(const Drawing::Matrix* parent) const;
    // How quad-backed kinds draw: nothing without a quad; the corner colours from m_colors
    // (corner alpha off, so the opacity alone gives the alpha), the opacity's low byte, under
    // ObjectMatrix.
    void DrawQuad(Drawing::TextureBoard* quad, const Drawing::Matrix* parent) const;

private:
    static std::uint64_t NextSerial();

    const std::uint64_t m_serial = NextSerial();
};

}  // namespace Objects
