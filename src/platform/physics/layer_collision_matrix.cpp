/*
 * Holds one 32-bit mask per layer, where a set bit means the two layers collide. Reads and writes
 * of valid layers go through Loaded, which fills the masks on first use and again whenever the
 * asset root generation changes. Each load or run-time change raises a version number, so a caller
 * can store it and later tell that its pairs are out of date.
 */
#include <array>
#include <cstdint>
#include <string>

#include "platform/core/asset_node.h"
#include "platform/core/log.h"
#include "platform/core/project_settings.h"
#include "platform/core/resources.h"
#include "platform/physics/physics_world.h"

namespace engine::LayerCollisionMatrix {
namespace {

struct Matrix {
    std::array<uint32_t, 32> masks;
    bool loaded = false;
    unsigned rootGeneration = 0;
    uint32_t version = 1;
};

Matrix& Storage() {
    static Matrix m;
    return m;
}

// Writes both rows so the matrix stays symmetric and a lookup needs only one of them. Ignoring 3
// and 5 clears bit 5 of masks[3] and bit 3 of masks[5]. Both numbers must be 0 to 31, or the shift
// is undefined.
void SetPair(Matrix& m, int a, int b, bool ignore) {
    uint32_t bitA = 1u << a, bitB = 1u << b;
    if (ignore) {
        m.masks[static_cast<size_t>(a)] &= ~bitB;
        m.masks[static_cast<size_t>(b)] &= ~bitA;
    } else {
        m.masks[static_cast<size_t>(a)] |= bitB;
        m.masks[static_cast<size_t>(b)] |= bitA;
    }
}

// Pairs named in the project settings as [["LayerA", "LayerB"], ...].
void LoadFromAsset(Matrix& m) {
    std::string error;
    AssetNode doc = Resources::Load("ProjectSettings", &error);
    // Leaving early keeps the all-ones masks that Loaded filled in, so every layer collides with
    // every other.
    if (!error.empty() || !doc.exists()) return;
    AssetNode pairs = doc["ignoreLayerCollisions"];
    if (!pairs.exists()) return;
    for (size_t i = 0; i < pairs.size(); ++i) {
        AssetNode pair = pairs[i];
        if (!pair.IsArray() || pair.size() != 2 || !pair[0].IsString() || !pair[1].IsString()) {
            Log::Error(Resources::FilePath("ProjectSettings") + ": field 'ignoreLayerCollisions[" + std::to_string(i) +
                       "]': expected a pair of layer names");
            continue;
        }
        int a = ProjectSettings::NameToLayer(pair[0].AsString());
        int b = ProjectSettings::NameToLayer(pair[1].AsString());
        if (a < 0 || b < 0) {
            Log::Error(Resources::FilePath("ProjectSettings") + ": field 'ignoreLayerCollisions[" + std::to_string(i) +
                       "]': unknown layer '" + (a < 0 ? pair[0].AsString() : pair[1].AsString()) + "'");
            continue;
        }
        SetPair(m, a, b, true);
    }
}

Matrix& Loaded() {
    Matrix& m = Storage();
    // A new asset root is a new project: its settings replace the old ones, pairs changed at run time included.
    if (!m.loaded || m.rootGeneration != Resources::RootGeneration()) {
        m.loaded = true;
        m.rootGeneration = Resources::RootGeneration();
        // Must come before LoadFromAsset, which only clears bits.
        m.masks.fill(~0u);
        LoadFromAsset(m);
        ++m.version;
    }
    return m;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

}  // namespace

bool GetIgnoreLayerCollision(int a, int b) {
    // A number outside the range counts as not ignored, and the settings are not loaded for it.
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (Loaded().masks[static_cast<size_t>(a)] & (1u << b)) == 0;
}

void IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Error("IgnoreLayerCollision: layer numbers must be 0 to 31, got " + std::to_string(a) + " and " +
                   std::to_string(b));
        return;
    }
    Matrix& m = Loaded();
    SetPair(m, a, b, ignore);
    ++m.version;
}

int GetCollisionMask(int layer) {
    if (!ValidLayer(layer)) return 0;
    // Bit 31 becomes the sign: a layer that collides with everything returns -1.
    return static_cast<int>(Loaded().masks[static_cast<size_t>(layer)]);
}

void Reload() {
    // Makes Loaded start over from the settings, which drops pairs changed at run time and raises
    // the version.
    Storage().loaded = false;
    Loaded();
}

// Lets worlds notice a change made after their objects were sorted into pairs.
uint32_t Version() { return Loaded().version; }

}  // namespace engine::LayerCollisionMatrix
