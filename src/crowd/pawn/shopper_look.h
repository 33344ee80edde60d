#pragma once
// How a shopper looks as it moves: a shirt colour picked from a palette for the pawn
// (its figure and the shirt parts of its ragdoll wear it), a walk that bobs the figure
// and swings its arms and legs with the pawn's speed, the standing figure hidden while
// the ragdoll is out (the ragdoll's own parts show then, limbs flopping when it falls),
// and an optional marker above the head that bobs on its own (the leader's).
//
// Editor fields: "m_pawn", "m_figure" (the figure's MeshRenderer), "m_shirtParts"
// (renderers of the ragdoll that wear the shirt), "m_shirtColors" (the palette; one is
// picked at random per pawn), "m_strideLength" (1.3 world units a full step cycle),
// "m_maxSwing" (35 degrees at a run), "m_bobHeight" (0.05), "m_marker" (an object to
// bob above the head; may be empty).
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/vector.h"

namespace engine {
class MeshRenderer;
}
class FlockAgentPawn;

class ShopperLook : public engine::Component {
public:
    static constexpr float RUN_SPEED = 3.0f;  // full swing and bob from this speed on

    static void DescribeFields(engine::FieldTable<ShopperLook>& t);

    engine::Handle<FlockAgentPawn> m_pawn;
    engine::Handle<engine::MeshRenderer> m_figure;
    std::vector<engine::Handle<engine::MeshRenderer>> m_shirtParts;
    std::vector<engine::Color> m_shirtColors;
    float m_strideLength = 1.3f;
    float m_maxSwing = 35.0f;
    float m_bobHeight = 0.05f;
    engine::Handle<engine::GameObject> m_marker;

    engine::Color shirtColor() const { return m_shirt; }
    // The walk's phase in radians; the swing and bob follow its sine.
    float phase() const { return m_phase; }

protected:
    void Start() override;
    void Update() override;

private:
    void Wear(engine::Color shirt);

    engine::Color m_shirt = engine::Color::white();
    engine::Vector3 m_figureCenter;
    engine::Vector3 m_markerPosition;
    float m_phase = 0.0f;
};
