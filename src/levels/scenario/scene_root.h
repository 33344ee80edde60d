#pragma once
// The top object of every loadable scene: where the scene starts and ends, in its
// own frame. On creation it places itself where the previous scene ended.
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/vector.h"

namespace ZBGameplay {

class SceneRoot : public engine::Component {
public:
    engine::Vector3 StartPoint() const;
    engine::Vector3 EndPoint() const;
    engine::Vector3 EndPointForward() const;

    // What an editor shows and stores: world points without the root's rotation.
    engine::Vector3 StartPointEditor() const;
    void SetStartPointEditor(engine::Vector3 value);
    engine::Vector3 EndPointEditor() const;
    void SetEndPointEditor(engine::Vector3 value);
    engine::Vector3 EndPointForwardEditor() const { return m_endPointForward; }
    void SetEndPointForwardEditor(engine::Vector3 value) { m_endPointForward = value; }

    void SetStartPoint(engine::Vector3 value) { m_startPosition = value; }
    void SetEndPoint(engine::Vector3 value) { m_endPosition = value; }
    void SetEndPointForward(engine::Vector3 value) { m_endPointForward = value; }

    static void DescribeFields(engine::FieldTable<SceneRoot>& t) {
        t.Field("m_startPosition", &SceneRoot::m_startPosition)
            .Field("m_endPosition", &SceneRoot::m_endPosition)
            .Field("m_endPointForward", &SceneRoot::m_endPointForward);
    }

    engine::Vector3 m_startPosition{};
    engine::Vector3 m_endPosition{};
    engine::Vector3 m_endPointForward{0, 0, 1};

protected:
    void Awake() override;
};

// Markers with no behaviour: the main scene's top object, and a grouping object under a root.
class ProjectSceneRoot : public engine::Component {};
class SceneRootHierarchy : public engine::Component {};

}  // namespace ZBGameplay
