/*
 * Edits a path held as UTF-8 bytes, then turns the typed text into one that can be opened. Type
 * changes the caller's string in place and leaves backspace to EraseLastCharacter; Clean works on
 * its own copy and expands "~" on both of its ways out.
 */
#include "game/TypedPath.h"

#include <cstdlib>
#include <filesystem>

#include "engine/input/InputState.h"

namespace {

// Keeps the slash after "~": with HOME as "/home/u", "~/a.png" becomes "/home/u/a.png". An unset
// or empty HOME leaves the path as it is.
std::string WithHome(std::string path) {
    if (path.rfind("~/", 0) == 0) {
        if (const char* home = std::getenv("HOME"); home && *home) {
            path = std::string(home) + path.substr(1);
        }
    }
    return path;
}

}  // namespace

void TypedPath::EraseLastCharacter(std::string& text) {
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        // Continuation bytes (10xxxxxx) keep the loop going: for C3 A9, A9 goes first and C3 ends
        // it.
        if ((byte & 0xC0) != 0x80) {
            return;
        }
    }
}

std::string TypedPath::Clean(std::string path) {
    std::error_code ec;
    if (const std::string asTyped = WithHome(path);
        !asTyped.empty() && std::filesystem::is_regular_file(asTyped, ec)) {
        return asTyped;
    }
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!path.empty() && space(path.back())) {
        path.pop_back();
    }
    size_t start = 0;
    while (start < path.size() && space(path[start])) {
        ++start;
    }
    path = path.substr(start);
    if (path.size() >= 2 && (path.front() == '\'' || path.front() == '"') &&
        path.back() == path.front()) {
        path = path.substr(1, path.size() - 2);
    }
    if (path.rfind("file://", 0) == 0) {
        path = path.substr(7);
    }
    return WithHome(path);
}

bool TypedPath::Type(const InputState& input, std::string& text, size_t maxBytes) {
    bool changed = false;
    for (char c : input.typedText) {
        // Control characters never belong in a path.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F && text.size() < maxBytes) {
            text.push_back(c);
            changed = true;
        }
    }
    if (input.IsKeyDownOrRepeat(Key::Backspace) && !text.empty()) {
        EraseLastCharacter(text);
        changed = true;
    }
    return changed;
}
