#pragma once
// Before the first frame: every asset the game can reach is read and built once,
// headless and unwoken, so that a broken shipped file stops start-up naming itself
// instead of failing quietly when a stage or screen first needs it. Reached are the
// scenes of the build list, the scenes the scene list names, the templates and
// sounds the code names, and everything those assets name by resource path.
#include <string>
#include <vector>

// True when everything loads; otherwise error names the first broken asset.
bool CheckReachableAssets(std::string& error);

// The resource paths the last check read, in the order it read them (tests).
const std::vector<std::string>& CheckedAssets();
