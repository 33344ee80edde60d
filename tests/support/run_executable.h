#pragma once
// Runs the game's executable as a player or CI would, and reads the files it wrote.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace testing_support {

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The exit status of `env AISLEMOB_EXECUTABLE args`, with standard output and errors
// written to outputFile; -1 when it did not exit normally.
inline int RunGameExecutable(const std::string& args, const std::string& outputFile = "/dev/null",
                             const std::string& env = "") {
    const std::string command =
        env + (env.empty() ? "" : " ") + AISLEMOB_EXECUTABLE + " " + args + " > " + outputFile + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A silent headless run of the game, as the scripted round tests make them.
inline int RunHeadlessGame(const std::string& args) {
    return RunGameExecutable("--headless " + args, "/dev/null", "AISLEMOB_AUDIO=none AISLEMOB_HAPTICS=none");
}

inline bool Contains(const std::string& text, const std::string& fragment) {
    return text.find(fragment) != std::string::npos;
}

}  // namespace testing_support
