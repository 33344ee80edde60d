/*
 * Tracks level and stage as two stored integers and reports each stage event to analytics. Every
 * call reads the stored values afresh, and changes go through Store, which writes both and saves.
 * Starting or failing a stage only reports; completing one reports first, so the event carries the
 * level and stage as they were before the advance.
 */
#include "platform/publisher/progress_manager.h"

#include <algorithm>

#include "platform/publisher/orvane_analytics.h"

namespace engine {
namespace {

// Parameters go by position: level, stage, score, level size. A negative levelSize leaves slot 3
// unset, while a score of -1 is sent as it is.
void Report(OrvaneAnalytics& analytics, const char* name, int level, int stage, int score, int levelSize) {
    GenericEvent event(name);
    event.SetIntParam(0, level);
    event.SetIntParam(1, stage);
    event.SetIntParam(2, score);
    if (levelSize >= 0) event.SetIntParam(3, levelSize);
    analytics.AddEvent(event);
}

}  // namespace

int ProgressManager::GetCurrentLevel() const { return std::max(0, m_core.GetInt(LEVEL_KEY, 0)); }
int ProgressManager::GetCurrentStage() const { return std::max(0, m_core.GetInt(STAGE_KEY, 0)); }

void ProgressManager::StartStage(int stageNumber) {
    int stage = stageNumber < 0 ? GetCurrentStage() : stageNumber;
    Report(m_analytics, "stage_start", GetCurrentLevel(), stage, -1, -1);
}

void ProgressManager::CompleteStage(int levelSize, int score, int stageNumber) {
    int level = GetCurrentLevel();
    int stage = GetCurrentStage();
    Report(m_analytics, "stage_complete", level, stageNumber < 0 ? stage : stageNumber, score, levelSize);
    // The advance starts from the stored stage, whatever stageNumber was reported. With levelSize
    // 3, stage 2 becomes 3 and wraps to stage 0 of the next level; with levelSize 0 the stage just
    // keeps counting.
    ++stage;
    if (levelSize >= 1 && stage >= levelSize) {
        stage = 0;
        ++level;
    }
    Store(level, stage);
}

void ProgressManager::FailStage(int score, int stageNumber) {
    int stage = stageNumber < 0 ? GetCurrentStage() : stageNumber;
    Report(m_analytics, "stage_fail", GetCurrentLevel(), stage, score, -1);
}

void ProgressManager::OverrideLevel(int level) { Store(std::max(0, level), GetCurrentStage()); }
void ProgressManager::OverrideStage(int stage) { Store(GetCurrentLevel(), std::max(0, stage)); }

void ProgressManager::Store(int level, int stage) {
    m_core.SetInt(LEVEL_KEY, level);
    m_core.SetInt(STAGE_KEY, stage);
    // Progress is what a player minds losing most; it goes to disk at once.
    m_core.SaveBucketData();
}

}  // namespace engine
