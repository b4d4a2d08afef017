// Where the game's pictures, sounds and texts are. A `--assets` folder is taken as given. Without
// one, the game looks beside its own program first, where an installation puts them
// (`../share/stitchbook` from its `bin/` folder, whatever the prefix), then in the source tree the
// program was built from, as `./run` has them. A folder holds the assets when it has the
// collection list; when neither does, the player is told where the game looked.
#pragma once

#include <string>
#include <vector>

class AssetsFolder {
public:
    // The folders looked at, in order, for a program at `program` built from `sourceAssets`.
    // `program` empty (its place unknown): the source tree's alone.
    static std::vector<std::string> Candidates(const std::string& program,
                                               const std::string& sourceAssets);
    // The folder to use: `given` when not empty, else the first candidate that holds the
    // assets, else (with an error logged naming the folders and --assets) the first candidate,
    // where the game then starts without pictures as it does with any missing piece.
    static std::string Choose(const std::string& given, const std::string& program,
                              const std::string& sourceAssets);
    // Whether `folder` holds the game's assets (its collection list).
    static bool Holds(const std::string& folder);
    // This process's own program file, or empty where the system does not say.
    static std::string ThisProgram();
};
