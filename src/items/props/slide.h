#pragma once
// A slide: crowd pawns that enter it fall over, and every body inside is accelerated
// down it (along its forward direction) whatever its mass. The player is not knocked
// over; the crowd camera snaps to it while it is on the slide.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/game_object.h"

namespace engine {
class Rigidbody;
}

class Slide : public engine::Component {
public:
    static constexpr const char* CHARACTER_LAYER = "CharacterReference";
    static constexpr const char* CONTROLLER_TAG = "Controller";
    static void DescribeFields(engine::FieldTable<Slide>& t);

    size_t bodiesInside() const { return m_inside.size(); }

    float m_slideSpeed = 10.0f;  // acceleration along the slide

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    struct Inside {
        engine::Handle<engine::Rigidbody> body;
        int contacts = 0;
    };
    int m_characterReferenceLayer = -1;
    bool m_controllerInside = false;
    // Bodies inside, pushed every physics step in place of a per-contact stay callback.
    std::vector<Inside> m_inside;
};
