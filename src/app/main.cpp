// The stitchbook executable: parses the command line and hands it to the App, which picks the
// backend, builds the game scene and runs it.
#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AppOptions.h"

int main(int argc, char** argv) {
    std::string error;
    std::optional<AppOptions> options =
        AppOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "stitchbook: %s\n%s", error.c_str(), AppOptions::Usage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(AppOptions::Usage().c_str(), stdout);
        return 0;
    }
    return App::Run(*options);
}
