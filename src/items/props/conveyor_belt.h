#pragma once
// A conveyor belt or a travelator: bodies that land on it are moved along its forward
// direction at m_conveyorSpeed. A travelator carries anything (ragdolls included),
// snaps the crowd camera while the player rides it and scrolls its surface texture; a
// conveyor ignores characters and ragdolls and anything touching it from the side.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/vector.h"

namespace engine {
class Collider;
class Material;
class Rigidbody;
}  // namespace engine

class ConveyorBelt : public engine::Component {
public:
    static constexpr const char* CONTROLLER_TAG = "Controller";
    static constexpr const char* CHARACTER_REFERENCE_LAYER = "CharacterReference";
    static constexpr const char* RAGDOLL_LAYER = "Ragdoll";

    enum class ObjectType : int { CONVEYOR = 0, TRAVELATOR = 1 };

    static void DescribeFields(engine::FieldTable<ConveyorBelt>& t);

    size_t bodiesOnConveyor() const { return m_bodiesOnConveyor.size(); }
    engine::Vector2 textureOffset() const { return m_newTexOffset; }

    float m_conveyorSpeed = 10.0f;
    ObjectType m_objectType = ObjectType::CONVEYOR;

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void Carry(engine::Rigidbody* body);

    std::shared_ptr<engine::Material> m_travelatorMaterial;
    engine::Vector2 m_newTexOffset;
    engine::Handle<engine::Collider> m_collider;
    int m_characterRefLayer = -1;
    int m_ragdollLayer = -1;
    bool m_controllerRiding = false;
    std::vector<engine::Handle<engine::Rigidbody>> m_bodiesOnConveyor;
};

template <>
struct engine::EnumNames<ConveyorBelt::ObjectType> {
    static constexpr bool defined = true;
    static constexpr std::pair<ConveyorBelt::ObjectType, const char*> values[] = {
        {ConveyorBelt::ObjectType::CONVEYOR, "CONVEYOR"},
        {ConveyorBelt::ObjectType::TRAVELATOR, "TRAVELATOR"},
    };
};
