#include "engine/math.h"

#include <cmath>

namespace engine {

namespace {
Quat aboutAxis(double degrees, Vec3 axis) { return glm::angleAxis(glm::radians(degrees), axis); }

double wrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    // Rounding can give exactly 360 for tiny negative inputs.
    return wrapped >= 360.0 ? 0.0 : wrapped;
}
}  // namespace

Quat quatFromEuler(Vec3 degrees) {
    // Applied to a vector: Z first, then X, then Y, so Y is the outermost factor.
    return aboutAxis(degrees.y, {0, 1, 0}) * aboutAxis(degrees.x, {1, 0, 0}) * aboutAxis(degrees.z, {0, 0, 1});
}

Vec3 eulerFromQuat(Quat q) {
    q = glm::normalize(q);
    // Rotation matrix R = Ry * Rx * Rz; read the angles off its entries.
    const glm::dmat3 m = glm::mat3_cast(q);
    // glm is column-major: m[col][row].
    const double sinX = -m[2][1];
    double x, y, z;
    if (std::abs(sinX) < 0.9999999) {
        x = std::asin(sinX);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: Y and Z turn about the same axis; put it all in Y.
        x = sinX > 0 ? glm::half_pi<double>() : -glm::half_pi<double>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    const double length = glm::length(forward);
    if (length == 0.0) return identityRotation();
    const Vec3 z = forward / length;
    Vec3 x = glm::cross(up, z);
    // Looking straight along `up`: any right axis square to it will do; take world X's.
    if (glm::length(x) < 1e-12) x = glm::cross(glm::abs(z.y) < 0.9 ? Vec3(0, 1, 0) : Vec3(0, 0, -z.y), z);
    x = glm::normalize(x);
    const Vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::dmat3(x, y, z)));
}

}  // namespace engine
