#pragma once
// Earlier forms of the scene root and the scenario manager, kept so older scenes
// still load. Nothing in the game uses them.
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/game_object.h"
#include "platform/core/singleton_component.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace ZBGameplayDeprecated {

class Chunk : public engine::Component {
public:
    engine::Vector3 EndPoint() const { return transform().rotation() * m_endPoint; }
    engine::Vector3 EndPointForward() const { return transform().rotation() * m_endPointForward; }
    void SetEndPoint(engine::Vector3 point) { m_endPoint = point; }
    void HandleCleanChunks() { world().Destroy(&gameObject()); }

    static void DescribeFields(engine::FieldTable<Chunk>& t) {
        t.Field("m_endPoint", &Chunk::m_endPoint)
            .Field("m_endPointForward", &Chunk::m_endPointForward)
            .Field("m_drawGizmos", &Chunk::m_drawGizmos);
    }

    engine::Vector3 m_endPoint{};
    engine::Vector3 m_endPointForward{0, 0, 1};
    bool m_drawGizmos = false;  // an editor drawing option
};

class ScenarioManager : public engine::SingletonComponent<ScenarioManager> {};

}  // namespace ZBGameplayDeprecated
