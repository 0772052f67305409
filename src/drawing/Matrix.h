// The transforms the engine composes, in the row-vector convention of the device (v' = v * M):
// a product a * b applies a first. Projections and views are left-handed, as the engine's
// cameras were written for.
#pragma once

#include "platform/gpu.h"

namespace Drawing {

using Matrix = Platform::Matrix4;

struct Vector3 {
    float x, y, z;
};

Matrix MatrixIdentity();
Matrix MatrixTranslation(float x, float y, float z);
Matrix MatrixScaling(float x, float y, float z);
Matrix MatrixRotationX(float angle);
Matrix MatrixRotationY(float angle);
Matrix MatrixRotationZ(float angle);
// Maps left..right to -1..1, bottom..top to -1..1 and near..far to 0..1.
Matrix MatrixOrthoOffCenterLH(float left, float right, float bottom, float top, float nearZ,
                              float farZ);
Matrix MatrixLookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up);

}  // namespace Drawing
