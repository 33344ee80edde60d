#pragma once
// The score of the current run and the best scores, kept per placement (a name that
// separates score tables, such as a mode or a level). The best of a placement is
// stored; the best since the process started is kept in memory only.
#include <map>
#include <string>
#include <string_view>

#include "flow/gameplay_events.h"
#include "platform/core/singleton_component.h"

namespace ZBGameplay {

class ScoreManager : public engine::SingletonComponent<ScoreManager> {
public:
    static constexpr const char* DEFAULT = "Detaulf";
    static constexpr const char* BEST_SCORE = "bestScore";       // device store key prefix
    static constexpr const char* BEST_SCORE_KEY = "best_score";  // stored value, sub-key placement

    static inline constinit MulticastEvent<IntDelegate> ScoreChanged;
    static inline constinit MulticastEvent<BasicDelegate> PlacementChanged;

    int Score() const { return m_score; }
    int BestScore() const { return m_bestScore; }
    int BestSessionScore() const { return m_bestSessionScore; }
    const std::string& Placement() const { return m_scorePlacement; }

    void AddScore(int addScore);
    void SetScore(int newScore);
    void ChangePlacement(const std::string& newPlacement);
    // Ends a run: keeps a new best, then the score starts again at 0. Raises nothing.
    void UpdateScores();
    // An empty placement means the current one.
    int GetBestScore(std::string_view placement = {}) const;

protected:
    void Init() override;

private:
    static int ReadBest(std::string_view placement);

    int m_score = 0;
    int m_bestScore = 0;
    int m_bestSessionScore = 0;
    std::string m_scorePlacement = DEFAULT;
    std::map<std::string, int, std::less<>> m_sessionScoreSave;
};

}  // namespace ZBGameplay
