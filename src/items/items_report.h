#pragma once
// The run report's "items" section, for the stage on the floor: goods registered,
// grabbed (distinct items ever taken), delivered (landed in a bin), coins shot out and
// coins collected.
namespace engine {
class ReportWriter;
}
class PickupManager;

struct ItemsReport {
    int registered = 0;
    int grabbed = 0;
    int delivered = 0;
    int coinsSpawned = 0;
    int coinsCollected = 0;

    static ItemsReport Measure(const PickupManager* manager);
    void Write(engine::ReportWriter& writer) const;
};

// Adds the section to every run report from now on (once per process).
void RegisterItemsReport();
