/*
 * Ties a screen's id, template path and printable name together. The id's number is the index into
 * the path table, so the enum, the paths and the name pairs have to be changed together.
 */
#pragma once
// The game's screens by id, each with its template path.
#include <array>
#include <cstdint>
#include <utility>

#include "platform/core/field_codec.h"
#include "ui/screens/screen.h"

class GameScreenManager {
public:
    // Values run from 0 without gaps because they index ScreenDir directly; a gap or a reordering
    // would open the wrong template.
    enum class ScreenID : int32_t {
        NONE = 0,
        START_SCREEN = 1,
        GAME_SCREEN = 2,
        LEVEL_COMPLETE = 3,
        STAGE_COMPLETE = 4,
        GAME_OVER = 5,
        LEVEL_SELECT = 6,
        CUSTOMISATION = 7,
    };

    // Entry n belongs to the id with value n: LEVEL_COMPLETE is 3 and finds the fourth entry.
    // CurrentScreenID searches the same table backwards, so two ids sharing a path would both read
    // as the lower one.
    static constexpr std::array<const char*, 8> ScreenDir{
        "NONE",
        "Prefabs/Screens/StartScreen",
        "Prefabs/Screens/GameScreen",
        "Prefabs/Screens/LevelCompleteScreen",
        "Prefabs/Screens/StageCompleteScreen",
        "Prefabs/Screens/GameOverScreen",
        "Prefabs/Screens/LevelSelectScreen",
        "Prefabs/Screens/ObjectCustomisationScreen",
    };

    static ZBUserInterface::Screen* PushScreen(ScreenID screen, bool pushBehind = false);
    static ZBUserInterface::Screen* ReplaceScreen(ScreenID screen, bool pushBehind = false);
    static ZBUserInterface::Screen* PopScreen();
    // "NONE" for NONE and for a value outside the table.
    static const char* GetScreenDir(ScreenID screen);
    // The enum's own name, such as GAME_SCREEN, not the template path.
    static const char* Name(ScreenID screen);
    // The id whose template made the current screen; NONE when the stack is empty.
    static ScreenID CurrentScreenID();
};

template <>
struct engine::EnumNames<GameScreenManager::ScreenID> {
    using ID = GameScreenManager::ScreenID;
    static constexpr bool defined = true;
    static constexpr std::array<std::pair<ID, const char*>, 8> values{{
        {ID::NONE, "NONE"},
        {ID::START_SCREEN, "START_SCREEN"},
        {ID::GAME_SCREEN, "GAME_SCREEN"},
        {ID::LEVEL_COMPLETE, "LEVEL_COMPLETE"},
        {ID::STAGE_COMPLETE, "STAGE_COMPLETE"},
        {ID::GAME_OVER, "GAME_OVER"},
        {ID::LEVEL_SELECT, "LEVEL_SELECT"},
        {ID::CUSTOMISATION, "CUSTOMISATION"},
    }};
};
