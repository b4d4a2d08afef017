// The list of further games the more-games panel shows, read from the game's data file
// (assets/more_games.json): two arrays, "series" and "other", of objects with the game's store
// identifier ("appId") and its icon file relative to the assets folder ("icon"). A missing or
// unreadable file, or a bad entry, is logged and leaves the list without it.
#pragma once

#include <string>
#include <vector>

class MoreGamesFile {
public:
    struct Entry {
        std::string appId;
        std::string icon;  // relative to the assets folder; may be empty
    };
    std::vector<Entry> series;
    std::vector<Entry> other;

    // Reads `path`; an absent file gives empty lists and an info line.
    static MoreGamesFile Read(const std::string& path);
    // Parses the file's text; `source` names it in log lines.
    static MoreGamesFile Parse(const std::string& text, const std::string& source);
    // A store identifier as the stores accept them: letters, digits, '_' and '.', not empty.
    static bool IsValidAppId(const std::string& appId);
};
