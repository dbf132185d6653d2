/*
 * Turns the arguments into options and runs the app with the game's hooks; a bad command line
 * prints one error line and exits with status 2.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/app.h"
#include "engine/platform/free_memory.h"

int main(int argc, char** argv) {
    engine::KeepLargeBlocksApart();
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "quibbo: " << parsed.error << std::endl;
        return 2;
    }
    return app::Run(parsed.options, app::MakeGameHooks(), std::cout, std::cerr);
}
