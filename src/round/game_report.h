#pragma once
// The run report's round fields: "level", "stage", "screen", "money" and
// "rounds_completed", and "scenario", the key of the stage last loaded. Added once
// per process.
void RegisterGameReport();
