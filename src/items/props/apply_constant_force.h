/*
 * Awake looks the body up once and FixedUpdate reuses that handle, testing it on each step, so an
 * object whose body is missing or gone is simply left alone.
 */
#pragma once
// Pushes the body on its object with a constant force every physics step.
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/vector.h"
#include "platform/physics/rigidbody.h"

class ApplyConstantForce : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<ApplyConstantForce>& t) {
        t.Field("m_force", &ApplyConstantForce::m_force);
    }

    engine::Vector3 m_force;

protected:
    void Awake() override { m_rigidBody = GetComponent<engine::Rigidbody>(); }
    void FixedUpdate() override {
        if (engine::Rigidbody* body = m_rigidBody.get()) body->AddForce(m_force);
    }

private:
    engine::Handle<engine::Rigidbody> m_rigidBody;
};
