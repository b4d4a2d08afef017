/*
 * Converts the settings to and from JSON text and moves that text through the file store. Reading
 * is forgiving: Load and Parse fall back to defaults for whatever is missing or malformed, and one
 * bad view costs only that view. ToText writes the same member names that Parse looks up, so the
 * two must change together.
 */
#include "aids/AidsSettings.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/services/FileStore.h"

namespace {

using Json = nlohmann::json;

void Warn(std::string_view source, std::string_view problem) {
    Log::Warning(FormatText("Aids settings '{0}': {1}", {source, problem}));
}

// A boolean member, or the default with a warning when it has another type.
bool ReadSwitch(const Json& root, const char* key, bool fallback, std::string_view source) {
    // A missing member gives the default silently, as in a file written without it; only a member
    // of the wrong type is warned about.
    auto it = root.find(key);
    if (it == root.end()) {
        return fallback;
    }
    if (!it->is_boolean()) {
        Warn(source, FormatText("'{0}' is not true or false; the default is used", {key}));
        return fallback;
    }
    return it->get<bool>();
}

// Gives nothing for a missing, non-numeric or out-of-range member, leaving the caller to reject
// the view. The range is checked on the double, before narrowing to float.
std::optional<float> ReadFinite(const Json& view, const char* key) {
    auto it = view.find(key);
    if (it == view.end() || !it->is_number()) {
        return std::nullopt;
    }
    const double value = it->get<double>();
    // Views are a few hundred world units at most; anything far beyond is not one of ours.
    if (!std::isfinite(value) || std::fabs(value) > 1e6) {
        return std::nullopt;
    }
    return static_cast<float>(value);
}

std::optional<PictureView> ReadView(const Json& view) {
    if (!view.is_object()) {
        return std::nullopt;
    }
    std::optional<float> zoom = ReadFinite(view, "zoom");
    std::optional<float> x = ReadFinite(view, "x");
    std::optional<float> y = ReadFinite(view, "y");
    // Zoom and both coordinates are required, and zoom must be above zero; a view is never patched
    // up with defaults.
    if (!zoom || !x || !y || *zoom <= 0) {
        return std::nullopt;
    }
    PictureView result{*zoom, *x, *y, std::nullopt};
    if (auto color = view.find("color"); color != view.end() && !color->is_null()) {
        // An absent or null color is fine and stays unset, but a bad one rejects the whole view.
        // 4294967295 still fits 32 bits and is kept; 4294967296, -1 and 1.5 are refused.
        if (!color->is_number_unsigned() || color->get<uint64_t>() > 0xFFFFFFFFu) {
            return std::nullopt;
        }
        result.color = static_cast<uint32_t>(color->get<uint64_t>());
    }
    return result;
}

}  // namespace

AidsSettings AidsSettings::Parse(std::string_view text, std::string_view source) {
    AidsSettings settings;
    // The last argument turns exceptions off, so broken text comes back as a discarded value,
    // caught just below.
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Warn(source, "not a JSON object; the defaults are used");
        return settings;
    }
    settings.highlight = ReadSwitch(root, "highlight", settings.highlight, source);
    settings.symbols = ReadSwitch(root, "symbols", settings.symbols, source);
    settings.fill = ReadSwitch(root, "fill", settings.fill, source);
    auto views = root.find("views");
    if (views == root.end()) {
        return settings;
    }
    if (!views->is_object()) {
        Warn(source, "'views' is not an object; no picture views are kept");
        return settings;
    }
    size_t dropped = 0;
    for (auto it = views->begin(); it != views->end(); ++it) {
        std::optional<PictureView> view = ReadView(it.value());
        // The limit counts views already kept, so unusable entries take up no room. Once MAX_VIEWS
        // are in, every further entry counts as dropped, however valid. The total is reported in
        // one warning after the loop rather than one per entry.
        if (!view || it.key().empty() || it.key().size() > MAX_KEY_LENGTH ||
            settings.views.size() >= MAX_VIEWS) {
            ++dropped;
            continue;
        }
        settings.views.emplace(it.key(), *view);
    }
    if (dropped > 0) {
        Warn(source, FormatText("{0} picture views were unusable and are left out",
                                {std::to_string(dropped)}));
    }
    return settings;
}

std::string AidsSettings::ToText() const {
    Json viewsJson = Json::object();
    for (const auto& [key, view] : views) {
        Json entry = {{"zoom", view.zoom}, {"x", view.x}, {"y", view.y}};
        // Left out when unset, which ReadView turns back into an unset color.
        if (view.color) {
            entry["color"] = *view.color;
        }
        viewsJson[key] = std::move(entry);
    }
    const Json root = {{"highlight", highlight},
                       {"symbols", symbols},
                       {"fill", fill},
                       {"views", std::move(viewsJson)}};
    return root.dump(1) + "\n";
}

std::string AidsSettings::FilePath(const std::string& dataPath) {
    return dataPath + "/" + FILE_NAME;
}

AidsSettings AidsSettings::Load(FileStore& files, const std::string& dataPath) {
    const std::string path = FilePath(dataPath);
    // No file yet is a normal state and gives the defaults without a warning, unlike a file that
    // exists but cannot be read.
    if (!files.Exists(path)) {
        return {};
    }
    std::optional<std::vector<uint8_t>> bytes = files.Read(path, MAX_BYTES);
    if (!bytes) {
        Warn(path, "cannot be read or is too large; the defaults are used");
        return {};
    }
    // The view borrows the buffer in `bytes`, which outlives the call; Parse copies what it keeps
    // into the returned settings.
    return Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                 path);
}

bool AidsSettings::Save(FileStore& files, const std::string& dataPath) const {
    const std::string path = FilePath(dataPath);
    const std::string text = ToText();
    std::string error;
    // The span points into `text`, so that string has to stay alive until the write returns. A
    // failed write is logged with the store's own message and reported as false; the settings in
    // memory are untouched.
    if (!files.WriteAtomic(path,
                           std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                           error)) {
        Log::Error(FormatText("Cannot write aids settings '{0}': {1}", {path, error}));
        return false;
    }
    return true;
}
