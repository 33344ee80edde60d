/*
 * Stands in for adverts with a timed placeholder. A request either fails at once or goes through
 * Show, which fills the shared placeholder state and starts a task on the current world's runner;
 * FinishPlaceholder then clears that state and runs the caller's callback. Only one placeholder
 * can be up at a time.
 */
#include "platform/publisher/orvane_ads.h"

#include <cstdlib>
#include <cstring>

#include "platform/core/world.h"
#include "platform/tasks/timed_task_runner.h"

namespace engine {

// Counts the placeholder down in real time: adverts play while the game is paused.
struct OrvaneAdsTask {
    static TimedTask Run(OrvaneAds* ads) {
        while (ads->m_placeholder.showing && ads->m_placeholder.remainingSeconds > 0.0f) {
            co_await NextFrame{};
            World* world = World::Current();
            ads->m_placeholder.remainingSeconds -= world ? world->time().unscaledDeltaTime : 0.0f;
        }
        // Cleared first so that FinishPlaceholder sees no valid handle and does not stop the very
        // task it is being called from.
        ads->m_task = {};
        ads->FinishPlaceholder();
    }
};

OrvaneAds::OrvaneAds() {
    const char* fail = std::getenv("AISLEMOB_ADS_FAIL");
    m_failRequests = fail && std::strcmp(fail, "1") == 0;
}

void OrvaneAds::DropAbandonedPlaceholder() {
    if (!m_placeholder.showing) return;
    World* world = World::Current();
    // The handle is only checked against the runner of the world that started it; in another world
    // the placeholder counts as abandoned and its callback is dropped unrun.
    TimedTaskRunner* runner = world && world->id() == m_world ? TimedTaskRunner::Instance() : nullptr;
    if (runner && runner->IsRunning(m_task)) return;
    // Its world went away before it finished: nobody is waiting for it any more.
    m_placeholder = {};
    m_pending = {};
    m_task = {};
}

void OrvaneAds::ShowRewardAd(const std::string& location, Callback success, Callback fail) {
    // Done before the showing test, or a placeholder left by a vanished world would make each
    // later request fail.
    DropAbandonedPlaceholder();
    if (m_failRequests || m_placeholder.showing) {
        // No advert to show (or one already up): the caller's failure path runs.
        ReportFailed();
        if (fail) fail();
        return;
    }
    Show(location, "ADVERT PLACEHOLDER - rewarded (" + location + ")", std::move(success));
}

void OrvaneAds::ShowInterstitialAd(const std::string& location, Callback finished) {
    DropAbandonedPlaceholder();
    if (m_failRequests || m_placeholder.showing) {
        ReportFailed();
        if (finished) finished();
        return;
    }
    Show(location, "ADVERT PLACEHOLDER - interstitial (" + location + ")", std::move(finished));
}

void OrvaneAds::ReportFailed() {
    if (m_listener.failed) m_listener.failed();
}

void OrvaneAds::Show(const std::string& location, std::string label, Callback done) {
    if (m_listener.started) m_listener.started();
    World* world = World::Current();
    if (m_placeholderSeconds <= 0.0f || !world) {
        if (m_listener.shown) m_listener.shown(location);
        if (done) done();
        return;
    }
    // All state is in place before the task starts, because its loop condition reads showing and
    // remainingSeconds.
    m_location = location;
    m_placeholder = PlaceholderState{true, std::move(label), m_placeholderSeconds};
    m_pending = std::move(done);
    m_world = world->id();
    m_task = TimedTaskRunner::Instance()->Run(OrvaneAdsTask::Run(this));
}

void OrvaneAds::FinishPlaceholder() {
    if (!m_placeholder.showing) return;
    if (m_task.valid()) {
        if (auto* runner = TimedTaskRunner::Instance()) runner->Stop(m_task);
        m_task = {};
    }
    m_placeholder = {};
    // The callback is moved out and the state reset before it runs, so it may request another
    // advert without having the new pending callback wiped.
    Callback done = std::move(m_pending);
    m_pending = {};
    if (m_listener.shown) m_listener.shown(m_location);
    if (done) done();
}

}  // namespace engine
