/*
 * Builds the 4x4 transforms for row vectors (v' = v * M). Translations sit in row 3, and the
 * look-at view keeps its axes in columns, so transforms compose as plain matrix products. The
 * small vector helpers are used only by the look-at matrix.
 */
#include "drawing/Matrix.h"

#include <cmath>

namespace Drawing {
namespace {

Vector3 Subtract(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector3 Normalize(const Vector3& v) {
    const float length = std::sqrt(Dot(v, v));
    // A zero-length vector is returned as it is rather than divided by zero.
    if (length == 0.0f) return v;
    return {v.x / length, v.y / length, v.z / length};
}

}  // namespace

// Scaling by 1 on a zeroed matrix with m[3][3] set gives the identity, which the translation and
// rotation builders start from.
Matrix MatrixIdentity() { return MatrixScaling(1.0f, 1.0f, 1.0f); }

Matrix MatrixTranslation(float x, float y, float z) {
    Matrix result = MatrixIdentity();
    // A row vector with w = 1 picks up row 3 when multiplied, so (0, 0, 0, 1) becomes (x, y, z,
    // 1).
    result.m[3][0] = x;
    result.m[3][1] = y;
    result.m[3][2] = z;
    return result;
}

Matrix MatrixScaling(float x, float y, float z) {
    Matrix result{};
    result.m[0][0] = x;
    result.m[1][1] = y;
    result.m[2][2] = z;
    result.m[3][3] = 1.0f;
    return result;
}

Matrix MatrixRotationX(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix result = MatrixIdentity();
    result.m[1][1] = c;
    result.m[1][2] = s;
    result.m[2][1] = -s;
    result.m[2][2] = c;
    return result;
}

Matrix MatrixRotationY(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix result = MatrixIdentity();
    result.m[0][0] = c;
    result.m[0][2] = -s;
    result.m[2][0] = s;
    result.m[2][2] = c;
    return result;
}

Matrix MatrixRotationZ(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix result = MatrixIdentity();
    // With row vectors, angle pi/2 takes (1, 0, 0) to (0, 1, 0), so x turns toward y.
    result.m[0][0] = c;
    result.m[0][1] = s;
    result.m[1][0] = -s;
    result.m[1][1] = c;
    return result;
}

Matrix MatrixOrthoOffCenterLH(float left, float right, float bottom, float top, float nearZ,
                              float farZ) {
    Matrix result = MatrixIdentity();
    // Example left 0, right 640: m[0][0] = 2/640 and m[3][0] = -1, so x = 0 gives -1 and x = 640
    // gives 1. Passing bottom greater than top flips y, so y = top maps to 1. Each pair of bounds
    // must differ, or a scale divides by zero.
    result.m[0][0] = 2.0f / (right - left);
    result.m[1][1] = 2.0f / (top - bottom);
    result.m[2][2] = 1.0f / (farZ - nearZ);
    result.m[3][0] = (left + right) / (left - right);
    result.m[3][1] = (top + bottom) / (bottom - top);
    result.m[3][2] = nearZ / (nearZ - farZ);
    return result;
}

Matrix MatrixLookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up) {
    const Vector3 zAxis = Normalize(Subtract(at, eye));
    // The up vector must not be parallel to at - eye: the cross product would be zero, and
    // Normalize returns it unchanged.
    const Vector3 xAxis = Normalize(Cross(up, zAxis));
    // z and x are unit and perpendicular, so their cross product is already unit length.
    const Vector3 yAxis = Cross(zAxis, xAxis);
    Matrix result = MatrixIdentity();
    result.m[0][0] = xAxis.x;
    result.m[1][0] = xAxis.y;
    result.m[2][0] = xAxis.z;
    result.m[0][1] = yAxis.x;
    result.m[1][1] = yAxis.y;
    result.m[2][1] = yAxis.z;
    result.m[0][2] = zAxis.x;
    result.m[1][2] = zAxis.y;
    result.m[2][2] = zAxis.z;
    // The axes sit in columns, so v * M projects v onto each; these dot products subtract the
    // eye's own projection, putting the eye at the origin.
    result.m[3][0] = -Dot(xAxis, eye);
    result.m[3][1] = -Dot(yAxis, eye);
    result.m[3][2] = -Dot(zAxis, eye);
    return result;
}

}  // namespace Drawing
