/*
 * Turns a scene root's stored points into rotated offsets from the root and, when the root wakes,
 * moves it so that its start point lands on the position the scene handler gives. The root then
 * registers itself with that handler.
 */
#include "levels/scenario/scene_root.h"

#include "levels/scenario/scene_handler.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace ZBGameplay {

engine::Vector3 SceneRoot::StartPoint() const { return transform().rotation() * m_startPosition; }
engine::Vector3 SceneRoot::EndPoint() const { return transform().rotation() * m_endPosition; }
engine::Vector3 SceneRoot::EndPointForward() const { return transform().rotation() * m_endPointForward; }

engine::Vector3 SceneRoot::StartPointEditor() const { return transform().position() + m_startPosition; }
void SceneRoot::SetStartPointEditor(engine::Vector3 value) { m_startPosition = value - transform().position(); }
engine::Vector3 SceneRoot::EndPointEditor() const { return transform().position() + m_endPosition; }
void SceneRoot::SetEndPointEditor(engine::Vector3 value) { m_endPosition = value - transform().position(); }

void SceneRoot::Awake() {
    // Without a handler (a scene opened on its own) the root stays where the scene put it.
    if (!SceneHandler::Exist()) return;
    SceneHandler& handler = *SceneHandler::Instance();
    engine::Transform& t = transform();
    if (handler.IsUsingOrientation()) {
        t.SetRotation(engine::Quaternion::LookRotation(handler.OrientationForNextRoot(), engine::Vector3::up()));
    }
    // The rotation must be set before this, because StartPoint() turns the stored offset by the
    // current rotation. A handler position of (0, 0, 10) and a rotated offset of (0, 0, 2) put the
    // root at (0, 0, 8).
    t.SetPosition(handler.PositionForNextRoot() - StartPoint());
    handler.RegisterRoot(this);
}

}  // namespace ZBGameplay
