#include "economy/score/score_manager.h"

#include "platform/publisher/orvane.h"
#include "services/facade/zembrik.h"

namespace ZBGameplay {

namespace {

std::string DeviceKey(std::string_view placement) {
    return std::string(ScoreManager::BEST_SCORE) + std::string(placement);
}

}  // namespace

// The best score is written to both places it has ever been read from, so a best
// survives a restart whichever one a reader consults; the stored value wins, and the
// device key fills in for bests written before it was kept.
int ScoreManager::ReadBest(std::string_view placement) {
    const int deviceBest = engine::Orvane::Core().KeyValueStore().GetInt(DeviceKey(placement), 0);
    return Zembrik::GetInt(BEST_SCORE_KEY, deviceBest, placement);
}

void ScoreManager::Init() {
    m_score = 0;
    auto it = m_sessionScoreSave.find(m_scorePlacement);
    m_bestSessionScore = it != m_sessionScoreSave.end() ? it->second : 0;
    m_bestScore = ReadBest(m_scorePlacement);
}

void ScoreManager::AddScore(int addScore) {
    m_score += addScore;
    ScoreChanged.Raise(m_score);
}

void ScoreManager::SetScore(int newScore) {
    if (newScore == m_score) return;
    m_score = newScore;
    ScoreChanged.Raise(newScore);
}

void ScoreManager::ChangePlacement(const std::string& newPlacement) {
    if (newPlacement == m_scorePlacement) return;
    m_scorePlacement = newPlacement;
    Init();
    PlacementChanged.Raise();
}

void ScoreManager::UpdateScores() {
    if (m_score > m_bestScore) {
        m_bestScore = m_score;
        engine::Orvane::Core().KeyValueStore().SetInt(DeviceKey(m_scorePlacement), m_score);
        Zembrik::SetInt(BEST_SCORE_KEY, m_score, m_scorePlacement);
    }
    if (m_score > m_bestSessionScore) {
        m_bestSessionScore = m_score;
        m_sessionScoreSave[m_scorePlacement] = m_score;
    }
    m_score = 0;
}

int ScoreManager::GetBestScore(std::string_view placement) const {
    if (placement.empty() || placement == m_scorePlacement) return m_bestScore;
    return ReadBest(placement);
}

}  // namespace ZBGameplay
