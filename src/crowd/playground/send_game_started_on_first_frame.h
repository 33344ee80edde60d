#pragma once
// Starts the round on the scene's first frame, for scenes without the start screen.
// It raises GameStarted in its first tick, after every object of the scene (and the
// crowd placed by their first ticks) is awake and listening.
#include "platform/core/component.h"
#include "platform/core/field_table.h"

class SendGameStartedOnFirstFrame : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<SendGameStartedOnFirstFrame>&) {}
    bool sent() const { return m_sent; }

protected:
    void Update() override;

private:
    bool m_sent = false;
};
