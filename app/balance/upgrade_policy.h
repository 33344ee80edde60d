#pragma once
// How the balance simulator spends money on the three round upgrades, as a player with
// a habit would:
//   cheapest       the cheapest upgrade the bank can pay for
//   workers-first  workers whenever they can be paid for, else capacity, then speed
//   round-robin    capacity, speed, workers in turn: waits for the next one's price
//   ["speed", ...] a JSON list of priorities (inline, or the name of a file holding
//                  it): the first listed that can be paid for; unlisted ones never
// A capped upgrade is passed over. Choose is asked again after every purchase, so one
// visit to the shop buys until the policy wants nothing more.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct UpgradeOffer {
    std::string name;
    int level = 0;
    int64_t cost = 0;
    bool capped = false;
};

class UpgradePolicy {
public:
    enum class Kind { Cheapest, WorkersFirst, RoundRobin, Priorities };
    // The upgrades a policy buys, in the panel's order.
    static const std::vector<std::string>& Upgrades();

    // From the --policy value; nullopt with error naming the flag and the value.
    static std::optional<UpgradePolicy> Parse(const std::string& value, std::string& error);
    static UpgradePolicy Make(Kind kind, std::vector<std::string> priorities = {});

    // The upgrade to buy now, or empty for none.
    std::string Choose(const std::vector<UpgradeOffer>& offers, int64_t money) const;
    // A purchase was made (round-robin moves on past it).
    void Bought(const std::string& name);

    Kind kind() const { return m_kind; }
    // "cheapest", "workers-first", "round-robin" or the list as JSON.
    std::string Describe() const;

private:
    Kind m_kind = Kind::Cheapest;
    std::vector<std::string> m_order;  // the priorities, or the round-robin's cycle
    size_t m_next = 0;                 // round-robin: the one it waits for
};
