/*
 * Fills the score texts when the panel is shown and, on the game screen, rewrites the score on
 * each change. Start subscribes and runs Initialise, and later enables and placement changes run
 * it again. For a finished run Initialise compares the score with the stored records, switches
 * tags and objects to match, and has the score manager update its records.
 */
#include "economy/widgets/score_widget.h"

#include "economy/score/score_manager.h"
#include "platform/core/game_object.h"
#include "platform/publisher/orvane.h"
#include "platform/publisher/orvane_audio.h"
#include "services/facade/zembrik.h"

namespace ZBGameplay {

void ScoreWidget::DescribeFields(engine::FieldTable<ScoreWidget>& t) {
    t.Field("m_where", &ScoreWidget::m_where)
        .Field("m_tallyScore", &ScoreWidget::m_tallyScore)
        .Field("m_score", &ScoreWidget::m_score)
        .Field("m_bestScore", &ScoreWidget::m_bestScore)
        .Field("m_sessionBestScore", &ScoreWidget::m_sessionBestScore)
        .Field("m_suffix", &ScoreWidget::m_suffix)
        .Field("m_tallyBests", &ScoreWidget::m_tallyBests)
        .Field("m_useUpdatedRecords", &ScoreWidget::m_useUpdatedRecords)
        .Field("m_bestTag", &ScoreWidget::m_bestTag)
        .Field("m_dailyBestTag", &ScoreWidget::m_dailyBestTag)
        .Field("m_toDisableOnBest", &ScoreWidget::m_toDisableOnBest)
        .Field("m_toDisableOnSessionBest", &ScoreWidget::m_toDisableOnSessionBest);
}

void ScoreWidget::Start() {
    // Only the game screen follows the live score; the other two show what Initialise writes.
    if (m_where == TYPE::GAME) {
        m_events += ScoreManager::ScoreChanged.Connect(IntDelegate::Bind<&ScoreWidget::OnScoreChanged>(this));
    }
    m_events += ScoreManager::PlacementChanged.Connect(BasicDelegate::Bind<&ScoreWidget::OnPlacementChanged>(this));
    Initialise();
    m_started = true;
}

void ScoreWidget::OnEnable() {
    // The enable that comes before Start is skipped, so the first showing does not run Initialise
    // twice.
    if (m_started) Initialise();
}

void ScoreWidget::OnDestroy() { m_events.reset(); }

void ScoreWidget::OnScoreChanged(int score) { Write(m_score, score); }
void ScoreWidget::OnPlacementChanged() { Initialise(); }

void ScoreWidget::Write(engine::Handle<engine::Text>& text, int value) const {
    if (engine::Text* t = text.get()) t->SetText(std::to_string(value) + m_suffix);
}

void ScoreWidget::Initialise() {
    ScoreManager* scores = ScoreManager::Instance();
    if (!scores) return;
    if (m_where != TYPE::GAMEOVER) {
        // The score text begins at 0 here; on the game screen OnScoreChanged takes it from there.
        Write(m_score, 0);
        Write(m_bestScore, scores->BestScore());
        Write(m_sessionBestScore, scores->BestSessionScore());
        return;
    }
    // Copied before UpdateScores runs, so the tests and the texts below work with the old records
    // whichever side of the writes that call falls on.
    const int score = scores->Score();
    const int best = scores->BestScore();
    const int sessionBest = scores->BestSessionScore();
    // Strict, so equalling the best is no record. With a best of 50 and a session best of 30, a
    // score of 60 shows the best tag, and 40 or 50 shows the daily tag.
    const bool newRecord = best < score;
    if (engine::GameObject* tag = m_bestTag.get()) tag->SetActive(newRecord);
    if (newRecord) {
        if (const ZBAudio::AudioSoundList* sounds = engine::Orvane::Audio().AudioSoundList()) {
            if (sounds->NewRecord.audioClip) Zembrik::PlaySFX(&sounds->NewRecord);
        }
    }
    if (engine::GameObject* tag = m_dailyBestTag.get()) tag->SetActive(!newRecord && sessionBest < score);
    for (auto& h : m_toDisableOnBest) {
        if (engine::GameObject* o = h.get()) o->SetActive(!newRecord);
    }
    for (auto& h : m_toDisableOnSessionBest) {
        // Unlike the daily tag, this ignores newRecord: in the example above, 60 hides both lists
        // and 40 hides only this one. An object in both lists ends up as this loop leaves it.
        if (engine::GameObject* o = h.get()) o->SetActive(sessionBest >= score);
    }
    // The texts show the records as they stood before this run.
    if (m_useUpdatedRecords) scores->UpdateScores();
    Write(m_score, score);
    Write(m_bestScore, best);
    Write(m_sessionBestScore, sessionBest);
    // The two opposite tests make UpdateScores run exactly once per game-over pass.
    if (!m_useUpdatedRecords) scores->UpdateScores();
}

}  // namespace ZBGameplay
