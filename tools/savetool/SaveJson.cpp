/*
 * Turns save records into compact one-line JSON and reads such text back into the same records.
 * The Dump overloads build the text by hand in a fixed key order, while Parse lets nlohmann build
 * a tree and FromJson choose the record by its "type" key. The helpers check presence, type and
 * range and throw ShapeError at the first mismatch; Parse turns that and the library's own
 * exceptions into the result's error text. A key added to a Dump must also join the matching
 * CheckKeys list and be read beside it, or Parse rejects what Dump wrote.
 */
#include "SaveJson.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Floats are parsed straight to single precision (with strtof), so every float printed by
// FormatFloat reads back to exactly the same value.
using Json = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

// Thrown inside Parse only, for a value of the wrong shape; `what` names the key.
class ShapeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An absent list becomes null and an empty one [], and Bools keeps the same distinction on the way
// back.
void AppendBools(std::string& out, const std::optional<std::vector<bool>>& values) {
    if (!values) {
        out += "null";
        return;
    }
    out += '[';
    for (size_t i = 0; i < values->size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += (*values)[i] ? "true" : "false";
    }
    out += ']';
}

const char* Bool(bool value) {
    return value ? "true" : "false";
}

// The returned reference points into the parsed tree, so it must not outlive the root. `path` is
// the prefix for the message, empty at the top level or ending in a dot, as in "Levels[2].Width:
// missing".
const Json& Field(const Json& object, const std::string& key, const std::string& path) {
    auto found = object.find(key);
    if (found == object.end()) {
        throw ShapeError(path + key + ": missing");
    }
    return *found;
}

// Runs before the fields are read, so a misspelt key such as "width" is reported as unknown rather
// than as a missing "Width".
void CheckKeys(const Json& object, const std::set<std::string>& keys, const std::string& path) {
    for (const auto& item : object.items()) {
        if (keys.count(item.key()) == 0) {
            throw ShapeError(path + item.key() + ": unknown key");
        }
    }
}

int32_t Int32(const Json& object, const std::string& key, const std::string& path) {
    const Json& value = Field(object, key, path);
    if (value.is_number_integer()) {
        const bool isUnsigned = value.is_number_unsigned();
        // nlohmann stores non-negative integers as unsigned and negative ones as signed, so each
        // is compared in its own type. Read as signed, 18446744073709551615 would wrap to -1 and
        // pass; here it is refused, as is 2147483648. A number written as 1.0 is a float and is
        // refused too.
        if (isUnsigned ? value.get<std::uint64_t>() <= INT32_MAX
                       : (value.get<std::int64_t>() >= INT32_MIN &&
                          value.get<std::int64_t>() <= INT32_MAX)) {
            return isUnsigned ? static_cast<int32_t>(value.get<std::uint64_t>())
                              : static_cast<int32_t>(value.get<std::int64_t>());
        }
    }
    throw ShapeError(path + key + ": expected a 32-bit integer");
}

bool Boolean(const Json& value, const std::string& where) {
    if (!value.is_boolean()) {
        throw ShapeError(where + ": expected true or false");
    }
    return value.get<bool>();
}

// Accepts integers as well as floats because FormatFloat prints 1.0f as plain "1", which comes
// back as an unsigned integer.
float Float(const Json& object, const std::string& key, const std::string& path) {
    const Json& value = Field(object, key, path);
    if (value.is_number_float()) {
        return value.get<float>();
    }
    // Must come before the is_number_integer test, which is also true for unsigned values; above
    // the signed 64-bit range they would turn negative there.
    if (value.is_number_unsigned()) {
        return static_cast<float>(value.get<std::uint64_t>());
    }
    if (value.is_number_integer()) {
        return static_cast<float>(value.get<std::int64_t>());
    }
    // JSON has no literals for non-finite numbers, so these three exact spellings, the ones
    // FormatFloat writes, stand in for them.
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == "NaN") {
            return std::numeric_limits<float>::quiet_NaN();
        }
        if (text == "Infinity") {
            return std::numeric_limits<float>::infinity();
        }
        if (text == "-Infinity") {
            return -std::numeric_limits<float>::infinity();
        }
    }
    throw ShapeError(path + key + ": expected a number");
}

// Null gives nullopt, [] an engaged empty vector. A bad element is named by its index, as in
// "IsLevelLocked[3]: expected true or false", and numbers such as 0 or 1 are not taken as
// booleans.
std::optional<std::vector<bool>> Bools(const Json& object, const std::string& key,
                                       const std::string& path) {
    const Json& value = Field(object, key, path);
    if (value.is_null()) {
        return std::nullopt;
    }
    if (!value.is_array()) {
        throw ShapeError(path + key + ": expected an array or null");
    }
    std::vector<bool> result(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        result[i] = Boolean(value[i], path + key + "[" + std::to_string(i) + "]");
    }
    return result;
}

// `path` arrives without a dot, such as "Levels[2]"; the dot is added for the members' messages
// only.
LevelImage Level(const Json& value, const std::string& path) {
    if (!value.is_object()) {
        throw ShapeError(path + ": expected an object or null");
    }
    const std::string prefix = path + ".";
    CheckKeys(value, {"Width", "Height", "PixelsCount", "Pixels", "Percentage"}, prefix);
    LevelImage level;
    level.Width = Int32(value, "Width", prefix);
    level.Height = Int32(value, "Height", prefix);
    level.PixelsCount = Int32(value, "PixelsCount", prefix);
    level.Pixels = Bools(value, "Pixels", prefix);
    level.Percentage = Float(value, "Percentage", prefix);
    return level;
}

// Each key of the chosen record is required, in any order. A throw part way abandons the local
// result, so a half-filled record never reaches the caller.
SaveFileFormat::ReadResult FromJson(const Json& root) {
    SaveFileFormat::ReadResult result;
    if (!root.is_object()) {
        throw ShapeError("expected an object");
    }
    const Json& type = Field(root, "type", "");
    // A "type" that is not a string simply compares unequal and ends in the last branch, so it
    // needs no check of its own.
    if (type == "SaveData") {
        CheckKeys(root,
                  {"type", "CollectionIndex", "LevelIndex", "IsSoundOn", "IsFirstStart",
                   "IsCollectionsOpened", "LaunchCount"},
                  "");
        SaveData& data = result.saveData;
        data.CollectionIndex = Int32(root, "CollectionIndex", "");
        data.LevelIndex = Int32(root, "LevelIndex", "");
        data.IsSoundOn = Boolean(Field(root, "IsSoundOn", ""), "IsSoundOn");
        data.IsFirstStart = Boolean(Field(root, "IsFirstStart", ""), "IsFirstStart");
        data.IsCollectionsOpened =
            Boolean(Field(root, "IsCollectionsOpened", ""), "IsCollectionsOpened");
        data.LaunchCount = Int32(root, "LaunchCount", "");
        result.kind = SaveFileFormat::ReadResult::Kind::SaveData;
    } else if (type == "SaveCollection") {
        CheckKeys(root, {"type", "IsLevelLocked", "Levels"}, "");
        SaveCollection& collection = result.collection;
        collection.IsLevelLocked = Bools(root, "IsLevelLocked", "");
        const Json& levels = Field(root, "Levels", "");
        if (levels.is_array()) {
            // emplace engages the optional even when the array is empty, which keeps [] apart from
            // null.
            auto& records = collection.Levels.emplace();
            records.reserve(levels.size());
            for (size_t i = 0; i < levels.size(); ++i) {
                if (levels[i].is_null()) {
                    // An empty slot is still appended, so later levels keep their index:
                    // [null,{...}] puts the record at 1.
                    records.emplace_back();
                } else {
                    records.emplace_back(Level(levels[i], "Levels[" + std::to_string(i) + "]"));
                }
            }
        } else if (!levels.is_null()) {
            throw ShapeError("Levels: expected an array or null");
        }
        result.kind = SaveFileFormat::ReadResult::Kind::SaveCollection;
    } else {
        throw ShapeError("type: expected \"SaveData\" or \"SaveCollection\"");
    }
    return result;
}

}  // namespace

// Returns a complete JSON token, so the non-finite names carry their own quotes and callers add
// none.
std::string SaveJson::FormatFloat(float value) {
    if (std::isnan(value)) {
        return "\"NaN\"";
    }
    if (std::isinf(value)) {
        return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    }
    // Both zeros compare equal to 0; only the sign bit tells them apart.
    if (value == 0 && std::signbit(value)) {
        return "-0.0";  // "-0" would read back as the integer 0
    }
    char buffer[32];
    // Without a precision, to_chars gives the shortest text that reads back to the same float,
    // such as 0.1 for 0.1f, and ignores the locale, so the decimal point never becomes a comma.
    const auto end = std::to_chars(buffer, buffer + sizeof(buffer), value).ptr;
    return std::string(buffer, end);
}

std::string SaveJson::Dump(const SaveData& data) {
    return "{\"type\":\"SaveData\",\"CollectionIndex\":" + std::to_string(data.CollectionIndex) +
           ",\"LevelIndex\":" + std::to_string(data.LevelIndex) +
           ",\"IsSoundOn\":" + Bool(data.IsSoundOn) +
           ",\"IsFirstStart\":" + Bool(data.IsFirstStart) +
           ",\"IsCollectionsOpened\":" + Bool(data.IsCollectionsOpened) +
           ",\"LaunchCount\":" + std::to_string(data.LaunchCount) + "}";
}

// Levels without a record are written as null in their place, so array positions match the
// vector's indexes.
std::string SaveJson::Dump(const SaveCollection& collection) {
    std::string out = "{\"type\":\"SaveCollection\",\"IsLevelLocked\":";
    AppendBools(out, collection.IsLevelLocked);
    out += ",\"Levels\":";
    if (!collection.Levels) {
        out += "null}";
        return out;
    }
    out += '[';
    for (size_t i = 0; i < collection.Levels->size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        const std::optional<LevelImage>& level = (*collection.Levels)[i];
        if (!level) {
            out += "null";
            continue;
        }
        out += "{\"Width\":" + std::to_string(level->Width) +
               ",\"Height\":" + std::to_string(level->Height) +
               ",\"PixelsCount\":" + std::to_string(level->PixelsCount) + ",\"Pixels\":";
        AppendBools(out, level->Pixels);
        out += ",\"Percentage\":" + FormatFloat(level->Percentage) + "}";
    }
    out += "]}";
    return out;
}

// A result that holds neither record gives an empty string, which is not valid JSON; its error
// text is not passed on.
std::string SaveJson::Dump(const SaveFileFormat::ReadResult& result) {
    switch (result.kind) {
        case SaveFileFormat::ReadResult::Kind::SaveData:
            return Dump(result.saveData);
        case SaveFileFormat::ReadResult::Kind::SaveCollection:
            return Dump(result.collection);
        default:
            return {};
    }
}

SaveFileFormat::ReadResult SaveJson::Parse(std::string_view text) {
    try {
        // The temporary tree lives until FromJson returns, which covers the references Field hands
        // out.
        return FromJson(Json::parse(text.begin(), text.end()));
    } catch (const Json::parse_error& error) {
        // nlohmann's messages start with "[json.exception.parse_error.101] "; keep the rest.
        std::string message = error.what();
        // Only the first "] " is cut at, so brackets later in the message survive; without one the
        // whole message is kept.
        const size_t bracket = message.find("] ");
        SaveFileFormat::ReadResult result;
        result.error = "invalid JSON: " +
                       (bracket == std::string::npos ? message : message.substr(bracket + 2));
        return result;
    } catch (const Json::exception& error) {
        // Reached by library errors other than syntax, such as 1e39, which is well-formed but too
        // large for a float. This handler must stay after the parse_error one, whose type derives
        // from it.
        SaveFileFormat::ReadResult result;
        result.error = std::string("invalid JSON: ") + error.what();
        return result;
    } catch (const ShapeError& error) {
        // The text already begins with the key's path or says what was expected, so it goes out
        // without the "invalid JSON" prefix.
        SaveFileFormat::ReadResult result;
        result.error = error.what();
        return result;
    }
}
