/*
 * Plays one seed through the real game, headless and on autopilot, and records a row per round.
 * PlayBalanceSession sets up the GameRunner and hands each frame to a RoundWatch. Game events only
 * update counters or flags in the watch, and AfterFrame does the work: it closes a finished round,
 * lets the policy shop on the start screen, and ends the run when enough rounds are in or one
 * takes too long. The policy is consulted both there and by the autopilot's upgrade chooser, and
 * it hears of purchases through the upgrade event. The watch must be gone before the runner shuts
 * down.
 */
#include "balance_session.h"

#include "autopilot/autopilot.h"
#include "economy/bank/base_bank.h"
#include "economy/upgrades/upgrade_button.h"
#include "economy/upgrades/upgrade_manager.h"
#include "flow/events/subscription.h"
#include "flow/gameplay_events.h"
#include "game_runner.h"
#include "platform/core/asset_node.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/publisher/orvane.h"
#include "ui/screens/game_screen_manager.h"

namespace {

using ScreenID = GameScreenManager::ScreenID;

// The start screen is given this long to settle before the policy shops there; the
// autopilot reads a screen for a second before it presses play.
constexpr double kShopDelaySeconds = 0.25;
// At most this many purchases in one visit (a policy always ends sooner).
constexpr int kMaxPurchasesPerVisit = 200;
constexpr double kFramesPerSecond = 60.0;

// A field that does not hold an int64 is recorded as 0, so a gap in the report does not stop the
// run.
int64_t ReadInt(const engine::AssetNode& report, const char* section, const char* field) {
    const engine::AssetNode value = report[section][field];
    return value.FitsInt64() ? value.AsInt() : 0;
}

// Built afresh for each decision, since a purchase changes the levels and costs. An upgrade the
// game has not registered is left out, so the policy cannot choose it.
std::vector<UpgradeOffer> Offers() {
    std::vector<UpgradeOffer> offers;
    if (!ZBGameplay::UpgradeManager::Exist()) return offers;
    ZBGameplay::UpgradeManager& upgrades = *ZBGameplay::UpgradeManager::Instance();
    for (const std::string& name : UpgradePolicy::Upgrades()) {
        if (!upgrades.IsRegistered(name)) continue;
        offers.push_back({name, upgrades.GetLevel(name), upgrades.GetCost(name), upgrades.IsAtLevelCap(name)});
    }
    return offers;
}

int LevelOf(const std::string& name) {
    if (!ZBGameplay::UpgradeManager::Exist()) return 0;
    ZBGameplay::UpgradeManager& upgrades = *ZBGameplay::UpgradeManager::Instance();
    return upgrades.IsRegistered(name) ? upgrades.GetLevel(name) : 0;
}

int64_t BankMoney() {
    ZBGameplay::BaseBank* bank = ZBGameplay::BaseBank::Instance();
    return bank ? bank->Money() : 0;
}

// Watches one run of the game round by round.
class RoundWatch {
public:
    RoundWatch(GameRunner& runner, const BalanceSessionOptions& options, BalanceSessionResult& result)
        : m_runner(runner), m_options(options), m_policy(options.policy), m_result(result) {
        m_events += GameplayEvents::GameStarted.Connect(BasicDelegate::FromCallable(this, [this] { RoundStarted(); }));
        // Only a flag is set here, and the round is closed after the frame. The row then includes
        // what the rest of that frame still changed, and two end events in one frame make one row.
        m_events +=
            GameplayEvents::StageComplete.Connect(BasicDelegate::FromCallable(this, [this] { m_ended = true; }));
        m_events += GameplayEvents::GameOver.Connect(BasicDelegate::FromCallable(this, [this] { m_ended = true; }));
        m_events += GameplayEvents::PawnFell.Connect(BasicDelegate::FromCallable(this, [this] { ++m_falls; }));
        m_events += ZBGameplay::BaseBank::MoneyValueChanged.Connect(
            LongDelegate::FromCallable(this, [this](int64_t money) { MoneyChanged(money); }));
        // Purchases are reported to the policy from the game's own event, so those made by the
        // autopilot and those made in Shop are counted the same way, once each.
        m_events += ZBGameplay::UpgradeManager::UpgradeUpgraded.Connect(
            StringDelegate::FromCallable(this, [this](const std::string& name) { m_policy.Bought(name); }));
        if (Autopilot* pilot = Autopilot::Of(*runner.world())) {
            pilot->SetUpgradeChooser([this](const std::vector<Autopilot::UpgradeOption>&) {
                return m_policy.Choose(Offers(), BankMoney());
            });
        }
    }

    ~RoundWatch() {
        // The chooser speaks of this watch; the autopilot outlives it.
        if (Autopilot* pilot = Autopilot::Of(*m_runner.world())) pilot->SetUpgradeChooser({});
    }
    RoundWatch(const RoundWatch&) = delete;
    RoundWatch& operator=(const RoundWatch&) = delete;

    // After every frame; false once the session is over.
    bool AfterFrame() {
        engine::World& world = *m_runner.world();
        if (!m_started) {
            // What the bank holds once the run is up (a new player's grant included) is
            // where the money is counted from.
            m_started = true;
            m_money = BankMoney();
            // The time limit of the first round runs from here, not from the start of the game's
            // clock.
            m_boundaryTime = world.time().time;
            // Errors logged during start-up are left out of the first round's count.
            m_errorsSeen = engine::Log::Errors().size();
        }
        // Runs before Shop, so that anything bought later in this same call is counted as spending
        // of the next round.
        if (m_ended) {
            m_ended = false;
            FinishRound(world);
            if (static_cast<int>(m_result.rows.size()) >= m_options.rounds) return false;
        }
        Shop(world);
        // Measured from the end of the previous round and not from GameStarted, so a run stuck on
        // a menu between rounds is caught too.
        if (world.time().time - m_boundaryTime > m_options.maxRoundSeconds) {
            m_result.error = "seed " + std::to_string(m_options.seed) + ": round " +
                             std::to_string(m_result.rows.size() + 1) + " did not end within " +
                             std::to_string(static_cast<int>(m_options.maxRoundSeconds)) + " s of game time (screen " +
                             GameScreenManager::Name(GameScreenManager::CurrentScreenID()) + ")";
            return false;
        }
        return true;
    }

private:
    // Notes the level and stage when play begins, so the row names the one that was played even if
    // progress has moved on by the time the round is closed.
    void RoundStarted() {
        m_roundStart = m_runner.world()->time().time;
        engine::ProgressManager& progress = engine::Orvane::GameCore().ProgressManager();
        m_level = progress.GetCurrentLevel();
        m_stage = progress.GetCurrentStage();
    }

    // Splits the bank's changes into money in and money out. Going from 100 to 150 and then to 120
    // gives 50 earned and 30 spent. Changes before the first AfterFrame are ignored, because the
    // starting balance is not known until then.
    void MoneyChanged(int64_t money) {
        if (!m_started) return;
        if (money > m_money) m_earned += money - m_money;
        if (money < m_money) m_spent += m_money - money;
        m_money = money;
    }

    void FinishRound(engine::World& world) {
        // Crowd size and item counts come from the runner's report, while money, levels and falls
        // come from the live game and this watch's counters.
        const engine::AssetNode report = engine::AssetNode::Parse(m_runner.ReportJson(), nullptr);
        RoundRow row;
        row.seed = m_options.seed;
        row.round = static_cast<int>(m_result.rows.size()) + 1;
        row.level = m_level;
        row.stage = m_stage;
        row.seconds = world.time().time - m_roundStart;
        row.itemsDelivered = ReadInt(report, "items", "delivered");
        row.coins = ReadInt(report, "items", "coins_collected");
        row.crowd = static_cast<int>(ReadInt(report, "crowd", "size"));
        row.money = BankMoney();
        // A change the bank did not announce still counts, as money in or out.
        if (row.money != m_money) MoneyChanged(row.money);
        row.moneyEarned = m_earned;
        row.moneySpent = m_spent;
        row.capacity = LevelOf("capacity");
        row.speed = LevelOf("speed");
        row.workers = LevelOf("workers");
        row.falls = m_falls;
        const size_t errors = engine::Log::Errors().size();
        // The min guards against an error list that has become shorter: with 5 seen before and 3
        // now the result is 0, where a plain unsigned subtraction would wrap to a huge number.
        row.errors = static_cast<int64_t>(errors - std::min(errors, m_errorsSeen));
        m_errorsSeen = errors;
        // The counters restart here rather than at GameStarted, so purchases made on the start
        // screen belong to the round that follows them.
        m_earned = m_spent = m_falls = 0;
        m_boundaryTime = world.time().time;
        m_result.rows.push_back(row);
        if (m_options.onRound) m_options.onRound(row);
    }

    // On the start screen, once per visit: what the policy wants, through the buttons.
    void Shop(engine::World& world) {
        if (GameScreenManager::CurrentScreenID() != ScreenID::START_SCREEN) {
            // Leaving the screen rearms both fields, so the next visit waits again and shops once.
            m_shopScreenSince = -1.0;
            m_shopped = false;
            return;
        }
        // Unscaled time, so the wait does not depend on the game's time scale.
        const double now = world.time().unscaledTime;
        if (m_shopScreenSince < 0.0) m_shopScreenSince = now;
        if (m_shopped || now - m_shopScreenSince < kShopDelaySeconds) return;
        // Set before buying, so a visit cut short by a refused purchase is not tried again on each
        // later frame.
        m_shopped = true;
        std::vector<ZBGameplay::UpgradeButton*> buttons = world.FindObjectsOfType<ZBGameplay::UpgradeButton>();
        for (int i = 0; i < kMaxPurchasesPerVisit; ++i) {
            const std::string choice = m_policy.Choose(Offers(), BankMoney());
            if (choice.empty()) return;
            ZBGameplay::UpgradeButton* button = nullptr;
            for (ZBGameplay::UpgradeButton* b : buttons) {
                if (b->m_upgradeType == choice) button = b;
            }
            // The level is compared before and after the press, because that is how a refusal
            // shows. Without the check the policy could choose the same upgrade again until the
            // purchase limit was reached.
            const int before = LevelOf(choice);
            if (button) button->OnPressed();
            if (!button || LevelOf(choice) == before) return;  // the screen would not sell it
        }
    }

    GameRunner& m_runner;
    const BalanceSessionOptions& m_options;
    UpgradePolicy m_policy;
    BalanceSessionResult& m_result;
    SubscriptionSet m_events;

    // Becomes true on the first AfterFrame, once the starting money, time and error count are
    // known.
    bool m_started = false;
    bool m_ended = false;
    double m_roundStart = 0.0;
    double m_boundaryTime = 0.0;  // game time at the end of the round before
    int m_level = 0, m_stage = 0;
    int64_t m_money = 0, m_earned = 0, m_spent = 0, m_falls = 0;
    size_t m_errorsSeen = 0;
    // Unscaled time at which the start screen was first seen on this visit, or -1 while another
    // screen is up.
    double m_shopScreenSince = -1.0;
    bool m_shopped = false;
};

}  // namespace

// Returns the rows of all finished rounds even when error is set, so a caller can keep a partial
// run. The first error is kept: a later shutdown failure does not replace what the watch reported.
BalanceSessionResult PlayBalanceSession(const BalanceSessionOptions& options) {
    BalanceSessionResult result;
    CommandLine line;
    line.headless = true;
    line.autoplay = true;
    line.seed = options.seed;
    line.seedGiven = true;
    line.dataDir = options.dataDir;
    // A bound on the whole run; the watch ends it after the last round.
    line.frames =
        static_cast<int64_t>(static_cast<double>(options.rounds) * options.maxRoundSeconds * kFramesPerSecond) +
        static_cast<int64_t>(kFramesPerSecond);
    // The frame limit above is computed in double, so a long run does not overflow an int. With 10
    // rounds of at most 300 seconds it would be 180000 frames plus one extra second, 180060.
    GameRunner runner(line);
    std::string error;
    if (!runner.StartUp(error)) {
        result.error = "seed " + std::to_string(options.seed) + ": " + error;
        return result;
    }
    {
        // The inner block ends the watch's life before ShutDown, because its destructor still
        // reaches into the runner's world.
        RoundWatch watch(runner, options, result);
        runner.SetFrameObserver([&watch] { return watch.AfterFrame(); });
        runner.RunLoop();
        // The observer holds a reference to the watch, so it is removed before the watch is
        // destroyed.
        runner.SetFrameObserver({});
    }
    // ShutDown is called first in the condition, so it runs even when the session has already
    // failed.
    if (!runner.ShutDown(error) && result.error.empty())
        result.error = "seed " + std::to_string(options.seed) + ": " + error;
    // Catches a loop that ended without the watch asking for it, for example at the frame limit,
    // so that a short run is not taken for a complete one.
    if (result.error.empty() && static_cast<int>(result.rows.size()) < options.rounds) {
        result.error = "seed " + std::to_string(options.seed) + ": the run stopped after " +
                       std::to_string(result.rows.size()) + " of " + std::to_string(options.rounds) + " rounds";
    }
    return result;
}
