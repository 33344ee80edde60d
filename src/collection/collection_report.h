#pragma once
// Adds the run report's "collection" section: per inventory id, the counts of its
// unlocked, equipped, skipped and seen entries.
void RegisterCollectionReport();
