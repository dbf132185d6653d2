/*
 * Turns the command line into options and passes them to Run with the game's hooks. A bad option
 * ends the program with status 2 first; otherwise the status is Run's.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/app.h"
#include "engine/io/crash_point.h"
#include "engine/platform/free_memory.h"

int main(int argc, char** argv) {
    engine::KeepLargeBlocksApart();
    engine::crash_point::ArmFromEnvironment();  // crash tests only; unset in every normal run
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "quibbo: " << parsed.error << std::endl;
        return 2;
    }
    return app::Run(parsed.options, app::MakeGameHooks(), std::cout, std::cerr);
}
