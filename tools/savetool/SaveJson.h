// The savetool's JSON form of a save file: one line per file, keys in field order, e.g.
//   {"type":"SaveData","CollectionIndex":0,"LevelIndex":0,"IsSoundOn":true,...,"LaunchCount":0}
//   {"type":"SaveCollection","IsLevelLocked":[false,true],"Levels":[{"Width":2,...},null]}
// Missing arrays and level records are null. A Percentage is written in its shortest form that
// reads back to the same float; negative zero as -0.0 and the values JSON has no number for as
// the strings "NaN", "Infinity" and "-Infinity" (any NaN reads back as the default quiet NaN).
// Stateless; used by the savetool and by the tests that compare files with other writers.
#pragma once

#include <string>
#include <string_view>

#include "core/SaveFileFormat.h"

class SaveJson {
public:
    // One line, no trailing newline.
    static std::string Dump(const SaveData& data);
    static std::string Dump(const SaveCollection& collection);
    // Dump of whatever `result` holds; empty for an unreadable result.
    static std::string Dump(const SaveFileFormat::ReadResult& result);

    // Parses the JSON form. Every key of the record is required and no other is allowed;
    // Kind::Unreadable with a one-line message (naming the offending key) when the text is not
    // valid JSON of that shape.
    static SaveFileFormat::ReadResult Parse(std::string_view text);

    // `value` as the JSON form writes a Percentage.
    static std::string FormatFloat(float value);
};
