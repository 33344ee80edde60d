#pragma once
// Holds, for the publisher layer, what it shows when a server asks for it: the
// forced-update pop-up, the forced A/B-test pop-up and the client's A/B-test
// configuration, all as resource paths. It has no behaviour of its own.
#include <string>

#include "platform/core/component.h"
#include "platform/core/field_table.h"

class ServerInterface : public engine::Component {
public:
    std::string m_forceUpdatePopUp;
    std::string m_forceABTestPopUp;
    std::string m_clientABTestConfig;

    static void DescribeFields(engine::FieldTable<ServerInterface>& t) {
        t.Field("m_forceUpdatePopUp", &ServerInterface::m_forceUpdatePopUp)
            .Field("m_forceABTestPopUp", &ServerInterface::m_forceABTestPopUp)
            .Field("m_clientABTestConfig", &ServerInterface::m_clientABTestConfig);
    }
};
