/*
 * Copies components one for one, with no change of axes, sign or scale, so a value passed through
 * ToBt and then FromBt keeps its numbers.
 */
#pragma once
// Conversions between the engine's math types and Bullet's (platform-internal).
#include <btBulletDynamicsCommon.h>

#include "platform/core/quaternion.h"
#include "platform/core/vector.h"

namespace engine::physics_detail {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
// The arguments swap places because btTransform's constructor takes the rotation before the
// origin; scale is not carried.
inline btTransform ToBt(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }

}  // namespace engine::physics_detail
