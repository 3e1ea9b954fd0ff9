// Matrix products, inversion and the projection matrices.
#include "platform/math/matrix.h"

#include <cmath>

namespace cubi {

// Builds, combines and inverts 4x4 transforms that act on column vectors, so in A * B the
// right-hand matrix applies first. The builders start from the identity a default Matrix4x4 holds
// and overwrite the entries they need; Perspective alone clears it first. Points and directions go
// through the Vector4 product, where a w of 1 or 0 decides whether translation reaches them.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += At(rr, k) * o.At(k, c);
            r.At(rr, c) = s;
        }
    return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z + At(0, 3) * v.w,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z + At(1, 3) * v.w,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z + At(2, 3) * v.w,
            At(3, 0) * v.x + At(3, 1) * v.y + At(3, 2) * v.z + At(3, 3) * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4(p, 1);
    // Avoids dividing by zero: with w = 0, an x of 2 comes out as about 2e12.
    float w = r.w != 0 ? r.w : 1e-12f;
    return {r.x / w, r.y / w, r.z / w};
}

// Drops w without dividing, so it suits matrices whose bottom row is 0 0 0 1, such as those from
// TRS; a perspective matrix needs MultiplyPoint.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return (*this * Vector4(p, 1)).xyz();
}
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    // w = 0 cancels the translation column, so directions turn and scale but don't shift.
    return (*this * Vector4(v, 0)).xyz();
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r;
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r;
    r.At(0, 0) = s.x;
    r.At(1, 1) = s.y;
    r.At(2, 2) = s.z;
    return r;
}

// Expects a unit quaternion, as nothing here normalises it. A 90 degree turn about Y has y = w =
// 0.7071, which makes entry (0, 0) 0 and entry (0, 2) 1, so +Z goes to +X.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    Matrix4x4 r;
    float x = q.x, y = q.y, z = q.z, w = q.w;
    r.At(0, 0) = 1 - 2 * (y * y + z * z);
    r.At(0, 1) = 2 * (x * y - w * z);
    r.At(0, 2) = 2 * (x * z + w * y);
    r.At(1, 0) = 2 * (x * y + w * z);
    r.At(1, 1) = 1 - 2 * (x * x + z * z);
    r.At(1, 2) = 2 * (y * z - w * x);
    r.At(2, 0) = 2 * (x * z - w * y);
    r.At(2, 1) = 2 * (y * z + w * x);
    r.At(2, 2) = 1 - 2 * (x * x + y * y);
    return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4x4 r = Rotate(q);
    // Scaling the columns equals Rotate(q) * Scale(s) without a full product: points are scaled
    // along their local axes, then rotated, then moved. Scaling rows would stretch them after the
    // rotation instead.
    for (int row = 0; row < 3; ++row) {
        r.At(row, 0) *= s.x;
        r.At(row, 1) *= s.y;
        r.At(row, 2) *= s.z;
    }
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    Matrix4x4 r;
    float f = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
    // Clears the identity's diagonal; a 1 left at (3, 3) would be added to w and spoil the divide.
    r.m = {};
    r.At(0, 0) = f / aspect;
    r.At(1, 1) = f;
    // Near lands on -1 and far on 1 after the divide by w = -z. With near 1 and far 3 these
    // entries are -2 and -3: z = -1 gives -1 / 1, z = -3 gives 3 / 3.
    r.At(2, 2) = (zFar + zNear) / (zNear - zFar);
    r.At(2, 3) = 2 * zFar * zNear / (zNear - zFar);
    r.At(3, 2) = -1;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float l, float rgt, float b, float t, float n, float f) {
    Matrix4x4 r;
    // Each axis maps its range to -1..1, so the two ends of a pair must differ. For l = 0 and rgt
    // = 800 the scale is 0.0025 and the offset -1, sending 0 to -1 and 800 to 1.
    r.At(0, 0) = 2 / (rgt - l);
    r.At(1, 1) = 2 / (t - b);
    r.At(2, 2) = -2 / (f - n);
    r.At(0, 3) = -(rgt + l) / (rgt - l);
    r.At(1, 3) = -(t + b) / (t - b);
    r.At(2, 3) = -(f + n) / (f - n);
    return r;
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Cofactor expansion; fine for the few inversions per frame the cameras need.
    const auto& a = m;
    std::array<float, 16> inv{};
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // inv already holds the transposed cofactors, so its first row times the first column of a is
    // the determinant.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r;
    // A determinant this near zero yields the identity. The limit is absolute, so it depends on
    // scale: uniform scaling by 1e-7 has a determinant of 1e-21 and counts as singular.
    if (std::fabs(det) < 1e-20f) return r;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

}  // namespace cubi
