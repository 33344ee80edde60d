#pragma once
// The current level and stage, 0-based, stored under the two index keys and made
// durable as soon as they change. Starts, completions and failures are reported
// to analytics.
#include "platform/publisher/orvane_core.h"

namespace engine {

class OrvaneAnalytics;

class ProgressManager {
public:
    static constexpr const char* LEVEL_KEY = "progress_manager_level_index";
    static constexpr const char* STAGE_KEY = "progress_manager_stage_index";

    ProgressManager(OrvaneCore& core, OrvaneAnalytics& analytics) : m_core(core), m_analytics(analytics) {}

    int GetCurrentLevel() const;
    int GetCurrentStage() const;

    // stageNumber -1 means the current stage.
    void StartStage(int stageNumber = -1);
    // Advances: stage + 1, and when that reaches levelSize (>= 1) stage 0 of the
    // next level.
    void CompleteStage(int levelSize, int score = -1, int stageNumber = -1);
    void FailStage(int score = -1, int stageNumber = -1);

    void OverrideLevel(int level);
    void OverrideStage(int stage);

private:
    void Store(int level, int stage);

    OrvaneCore& m_core;
    OrvaneAnalytics& m_analytics;
};

class OrvaneGameCore {
public:
    explicit OrvaneGameCore(engine::ProgressManager& progress) : m_progress(progress) {}
    engine::ProgressManager& ProgressManager() { return m_progress; }

private:
    engine::ProgressManager& m_progress;
};

}  // namespace engine
