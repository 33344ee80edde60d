#pragma once
// Reports an offered rewarded advert once, when its button goes away: opened on the
// button's first tick with the level and stage, closed on destruction with what the
// advert would have given and whether the player took it (pressed the button).
#include <string>

#include "platform/core/component.h"
#include "platform/core/field_table.h"

namespace ZBGameplay {

class InGameRVOfferedAnalyticsButton : public engine::Component {
public:
    static constexpr const char* EVENT_NAME = "in_game_rv_offered";

    static void DescribeFields(engine::FieldTable<InGameRVOfferedAnalyticsButton>& t) {
        t.Field("m_offerReward", &InGameRVOfferedAnalyticsButton::m_offerReward);
    }

    void SetOfferReward(std::string value) { m_offerReward = std::move(value); }
    bool accepted() const { return m_accepted; }

    std::string m_offerReward;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool m_accepted = false;
    int m_evKey = -1;
};

}  // namespace ZBGameplay
