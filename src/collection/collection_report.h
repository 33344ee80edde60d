#pragma once
// Adds the run report's "collection" section: per inventory id, the counts of its
// unlocked, equipped, skipped and seen entries (and the equipped ids); and "outfits":
// what the crowd on the floor wears (pawns dressed, hats worn, the hat, what the
// leader carries).
void RegisterCollectionReport();
