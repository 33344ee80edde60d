#pragma once
// The publisher layer's accessor. Open it once at start-up on the data directory
// (each test may open its own temporary one); before that, and after a store
// that cannot be used, everything runs on in-memory defaults.
//
//   engine::Orvane::Core().SetInt("best_score", 12, "classic");
//   engine::Orvane::Core().SaveBucketData();
//   engine::Orvane::GameCore().ProgressManager().CompleteStage(3);
#include <string>

#include "platform/publisher/orvane_ads.h"
#include "platform/publisher/orvane_analytics.h"
#include "platform/publisher/orvane_core.h"
#include "platform/publisher/orvane_market.h"
#include "platform/publisher/progress_manager.h"
#include "platform/publisher/save_data_manager.h"

namespace engine {

class OrvaneAudio;
class OrvaneHaptics;

class Orvane {
public:
    static constexpr const char* DATABASE_FILE = "stored_values.db";

    // Opens (or reopens) the stored values and analytics under dir. Closes what
    // was open first, saving its pending writes. Never fails: a store that cannot
    // be used is set aside and logged, and the run goes on with defaults.
    static void Open(const std::string& dir);
    // The values saved under dir, read once into memory; nothing is written there
    // (no stored values, no analytics): a run on a folder another process holds.
    static void OpenReadOnly(const std::string& dir);
    // A store that lives only in memory (no files at all).
    static void OpenInMemory();
    // Saves pending writes, sends open analytics events and closes the files.
    static void Close();
    static bool IsOpen();
    // True when the stored values are backed by the file (false in memory, or after
    // the file had to be set aside or is of a newer version).
    static bool IsPersistent();

    // The game's buckets; set before Open.
    static void SetSaveDataDelegate(SaveDataManager::IDelegate* projectDelegate);

    static OrvaneCore& Core();
    static OrvaneGameCore& GameCore();
    static OrvaneAnalytics& Analytics();
    static OrvaneAds& Ads();
    // Balances per currency that belong to the publisher (the market bank's).
    static OrvaneMarket& Market();
    static SaveDataManager& SaveData();
    // The sound and haptics fronts are defined beside their own types
    // (orvane_audio.cpp, orvane_haptics.cpp).
    static OrvaneAudio& Audio();
    static OrvaneHaptics& Haptics();
};

}  // namespace engine
