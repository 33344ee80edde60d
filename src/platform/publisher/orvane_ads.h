#pragma once
// Adverts on the desktop: a request puts up a clearly labelled placeholder for a
// few seconds of real time, then reports the result the caller expects. Setting
// AISLEMOB_ADS_FAIL=1 (or SetFailRequests(true)) makes every request fail, so a
// caller's failure path can be run. The UI reads Placeholder() to draw the card.
#include <functional>
#include <string>
#include <utility>

#include "platform/core/component.h"
#include "platform/core/world_id.h"
#include "platform/ui/advert_placeholder.h"

namespace engine {

class World;

class OrvaneAds {
public:
    using Callback = std::function<void()>;
    using PlaceholderState = AdvertPlaceholderView;
    static constexpr float DEFAULT_PLACEHOLDER_SECONDS = 2.5f;
    // Told when an advert starts, has been shown (with its placement) or could not be
    // shown; the sound layer goes quiet around adverts through this.
    struct AdListener {
        std::function<void()> started;
        std::function<void(const std::string&)> shown;
        std::function<void()> failed;
    };

    OrvaneAds();

    // success runs once the advert has been watched; fail when it could not be shown.
    void ShowRewardAd(const std::string& location, Callback success, Callback fail = {});
    // finished runs when the advert is over, shown or not.
    void ShowInterstitialAd(const std::string& location, Callback finished = {});
    void EnableBannerAds(bool enabled) { m_bannerEnabled = enabled; }
    bool BannerAdsEnabled() const { return m_bannerEnabled; }

    void SetAdListener(AdListener listener) { m_listener = std::move(listener); }

    void SetFailRequests(bool fail) { m_failRequests = fail; }
    bool FailRequests() const { return m_failRequests; }
    // 0 reports results before the request returns.
    void SetPlaceholderSeconds(float seconds) { m_placeholderSeconds = seconds; }
    float PlaceholderSeconds() const { return m_placeholderSeconds; }

    const PlaceholderState& Placeholder() const { return m_placeholder; }
    // Called by the placeholder task each frame; exposed so the UI can end it early.
    void FinishPlaceholder();

private:
    void Show(const std::string& location, std::string label, Callback done);
    void ReportFailed();
    void DropAbandonedPlaceholder();

    bool m_failRequests = false;
    bool m_bannerEnabled = false;
    float m_placeholderSeconds = DEFAULT_PLACEHOLDER_SECONDS;
    PlaceholderState m_placeholder;
    Callback m_pending;
    std::string m_location;
    AdListener m_listener;
    TaskHandle m_task;
    WorldId m_world;  // the world whose runner counts the placeholder down
    friend struct OrvaneAdsTask;
};

}  // namespace engine
