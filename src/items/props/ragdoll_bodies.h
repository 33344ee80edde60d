#pragma once
// The bodies that knock props over: ragdoll bodies. Mannequins' limbs are on "Ragdoll";
// the crowd pawns' ragdoll limbs (and their capsules) are on "Pawn", the layer that hand
// zones and carried goods tell pawns by, so both count.
#include "platform/core/project_settings.h"

namespace props {

inline constexpr const char* RAGDOLL_LAYER = "Ragdoll";
inline constexpr const char* PAWN_BODY_LAYER = "Pawn";

inline int RagdollBodyLayers() { return engine::LayerMask::GetMask({RAGDOLL_LAYER, PAWN_BODY_LAYER}); }
inline bool OnLayers(int mask, int layer) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1) != 0; }

}  // namespace props
