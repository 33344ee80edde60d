#pragma once
// Errors and warnings go to stderr and are kept, so a run report can list them.
#include <string>
#include <string_view>
#include <vector>

namespace engine::Log {

void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
// An error against a scene object, as "[Path/To/Object] message".
void Error(std::string_view objectPath, std::string_view message);

const std::vector<std::string>& Errors();
void ClearErrors();
// Tests turn the stderr echo off to keep their output readable.
void SetEcho(bool echo);
void SetInfoEcho(bool echo);

}  // namespace engine::Log
