/*
 * Shared helpers of every object: clamped float-to-int truncation, process-wide serials, and the
 * translation and quad drawing the quad-backed kinds use.
 */
#include "objects/Object.h"

#include <atomic>
#include <cmath>
#include <cstdint>

#include "drawing/TextureBoard.h"
#include "drawing/Vertex.h"

namespace Objects {

int TruncateToInt(float value) {
    // Examples: 3.7 gives 3, -3.7 gives -3, NaN gives 0, 3e9 gives INT32_MAX; the bounds are 2^31,
    // so the cast below never overflows.
    if (std::isnan(value)) return 0;
    if (value <= -2147483648.0f) return INT32_MIN;
    if (value >= 2147483648.0f) return INT32_MAX;
    return static_cast<int>(value);
}

std::uint64_t Object::NextSerial() {
    // Objects are made on the main thread, but a count that cannot tear costs nothing.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

Drawing::Matrix Object::ObjectMatrix(const Drawing::Matrix* parent) const {
    const Drawing::Matrix translation =
        Drawing::MatrixTranslation(m_x + m_offsetX, m_y + m_offsetY, 0.0f);
    return parent ? translation * *parent : translation;
}

void Object::DrawQuad(Drawing::TextureBoard* quad, const Drawing::Matrix* parent) const {
    if (!quad) return;
    const Drawing::Matrix matrix = ObjectMatrix(parent);
    quad->SetCornerColors(m_colors[0], m_colors[1], m_colors[2], m_colors[3], 0);
    // An opacity of 300 draws at 44 (300 & 0xFF); the quad's own opacity is overwritten on each
    // draw.
    if (quad->m_quad) quad->m_quad->m_opacity = static_cast<std::uint8_t>(m_opacity & 0xFF);
    quad->Draw(&matrix);
}

}  // namespace Objects
