/*
 * Keeps one process-wide set of stored values, analytics, adverts, market and progress, and runs
 * the stored part as a session that can be opened and closed. Start and StartReadOnly first shut
 * the running session, then open the store, the save data and the analytics in that order.
 * Accessors other than Ads start an in-memory session when none is open.
 */
#include "platform/publisher/orvane.h"

#include <filesystem>

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/publisher/stored_value_store.h"
#include "platform/ui/advert_placeholder.h"

namespace engine {
namespace {

// Built once and kept for the process, so references handed out stay valid across
// reopening; only the store's contents and files change.
struct OrvaneState;
OrvaneState& State();

struct OrvaneState {
    StoredValueStore store;
    OrvaneCore core{store};
    OrvaneAnalytics analytics;
    engine::ProgressManager progress{core, analytics};
    OrvaneGameCore gameCore{progress};
    OrvaneAds ads;
    OrvaneMarket market{core};
    SaveDataManager saveData{core};
    SaveDataManager::IDelegate* projectDelegate = nullptr;
    std::string unsavedAtClose;
    bool open = false;

    OrvaneState() {
        store.SetBucketResolver([this](std::string_view key) { return saveData.BucketOf(key); });
        // The source looks State() up when it is called; calling State() directly in this
        // constructor would re-enter the initialisation of its static, which is undefined.
        SetAdvertPlaceholderSource([]() -> const AdvertPlaceholderView& { return State().ads.Placeholder(); });
    }
    ~OrvaneState() { Shut(); }

    void Start(const std::string& dir) {
        Shut();
        // Set before the calls below, so a delegate that reaches Orvane::Core() while saveData
        // starts finds a session instead of starting another inside this one.
        open = true;
        unsavedAtClose.clear();
        std::string databasePath;
        if (!dir.empty()) {
            std::string error;
            if (Paths::EnsureDirectory(dir, error)) {
                databasePath = (std::filesystem::path(dir) / Orvane::DATABASE_FILE).string();
            } else {
                Log::Error("Stored values kept in memory only: " + error);
            }
        }
        store.Open(databasePath);
        saveData.Start(projectDelegate);
        // A directory that could not be created leaves databasePath empty, so analytics goes
        // without it just as the store does.
        analytics.Open(databasePath.empty() ? std::string() : dir);
    }
    void StartReadOnly(const std::string& dir) {
        Shut();
        open = true;
        store.OpenSnapshot((std::filesystem::path(dir) / Orvane::DATABASE_FILE).string());
        saveData.Start(projectDelegate);
        analytics.Open({});
    }
    void Shut() {
        if (!open) return;
        store.Save();
        // Read after Save, so it reflects that attempt, and before Close, as a copy that outlives
        // the session.
        unsavedAtClose = store.UnsavedReason();
        analytics.Close();
        store.Close();
        open = false;
    }
    void EnsureOpen() {
        if (!open) Start({});
    }
};

OrvaneState& State() {
    static OrvaneState state;
    return state;
}

}  // namespace

void Orvane::Open(const std::string& dir) { State().Start(dir.empty() ? Paths::DataDir() : dir); }
void Orvane::OpenInMemory() { State().Start({}); }
void Orvane::OpenReadOnly(const std::string& dir) { State().StartReadOnly(dir); }
void Orvane::Close() { State().Shut(); }
const std::string& Orvane::UnsavedAtClose() { return State().unsavedAtClose; }
bool Orvane::IsOpen() { return State().open; }
bool Orvane::IsPersistent() { return State().open && State().store.Persistent(); }
// The pointer is not owned and is passed again at every later start, so it must stay valid while
// set.
void Orvane::SetSaveDataDelegate(SaveDataManager::IDelegate* projectDelegate) {
    OrvaneState& state = State();
    state.projectDelegate = projectDelegate;
    // Already open: the new buckets take over and their key moves run now.
    if (state.open) state.saveData.Start(projectDelegate);
}

OrvaneCore& Orvane::Core() {
    State().EnsureOpen();
    return State().core;
}
OrvaneGameCore& Orvane::GameCore() {
    State().EnsureOpen();
    return State().gameCore;
}
OrvaneAnalytics& Orvane::Analytics() {
    State().EnsureOpen();
    return State().analytics;
}
// Adverts take no part in Start or Shut, so asking for them opens no store.
OrvaneAds& Orvane::Ads() { return State().ads; }
OrvaneMarket& Orvane::Market() {
    State().EnsureOpen();
    return State().market;
}
SaveDataManager& Orvane::SaveData() {
    State().EnsureOpen();
    return State().saveData;
}

}  // namespace engine
