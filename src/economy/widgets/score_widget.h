#pragma once
// The score panel of the start, game and game-over screens. On the game screen it
// follows the score as it changes; on the game-over screen it shows the run's score
// against the bests as they stood before the run, shows the best tag (and plays the
// new-record sound) on a new best, then lets the score manager keep the new records.
#include <string>
#include <utility>
#include <vector>

#include "flow/events/subscription.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

namespace ZBGameplay {

class ScoreWidget : public engine::Component {
public:
    enum class TYPE : int32_t { START = 0, GAME = 1, GAMEOVER = 2 };

    static void DescribeFields(engine::FieldTable<ScoreWidget>& t);

    TYPE m_where = TYPE::START;
    bool m_tallyScore = true;
    engine::Handle<engine::Text> m_score;
    engine::Handle<engine::Text> m_bestScore;
    engine::Handle<engine::Text> m_sessionBestScore;
    std::string m_suffix;
    bool m_tallyBests = true;
    bool m_useUpdatedRecords = false;
    engine::Handle<engine::GameObject> m_bestTag;
    engine::Handle<engine::GameObject> m_dailyBestTag;
    std::vector<engine::Handle<engine::GameObject>> m_toDisableOnBest;
    std::vector<engine::Handle<engine::GameObject>> m_toDisableOnSessionBest;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Initialise();
    void OnScoreChanged(int score);
    void OnPlacementChanged();
    void Write(engine::Handle<engine::Text>& text, int value) const;

    bool m_started = false;
    SubscriptionSet m_events;
};

}  // namespace ZBGameplay

template <>
struct engine::EnumNames<ZBGameplay::ScoreWidget::TYPE> {
    static constexpr bool defined = true;
    static constexpr std::pair<ZBGameplay::ScoreWidget::TYPE, const char*> values[] = {
        {ZBGameplay::ScoreWidget::TYPE::START, "START"},
        {ZBGameplay::ScoreWidget::TYPE::GAME, "GAME"},
        {ZBGameplay::ScoreWidget::TYPE::GAMEOVER, "GAMEOVER"},
    };
};
