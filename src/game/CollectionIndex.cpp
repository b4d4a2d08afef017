/*
 * Turns the text of the collection list into entries, or into one reason with a byte position.
 * Parse drives a Reader, which walks the text once from front to back and never steps back. Each
 * reading method returns false on failure and records why, so callers can chain them and leave at
 * the first false. Folder and cover names pass their own checks before they are stored. Members
 * with other names are read for their syntax and dropped. A refusal gives back no entries, even
 * when earlier ones were good.
 */
#include "game/CollectionIndex.h"

#include <cstdint>
#include <set>

namespace {

// A small strict JSON reader: exactly the grammar of RFC 8259, no extensions.
class Reader {
public:
    // Keeps a view and copies nothing, so the text must outlive the reader.
    explicit Reader(std::string_view text) : _text(text) {}

    // The first reason wins: an outer caller may call Fail again with a broader message and the
    // inner, more exact one stays. The result is false so that a caller can write "return
    // Fail(...)".
    bool Fail(const std::string& why) {
        if (_error.empty()) {
            _error = why + " at byte " + std::to_string(_pos);
        }
        return false;
    }
    const std::string& Error() const { return _error; }

    // These four characters are all the white space JSON allows; others, such as a form feed, are
    // left for the caller to refuse.
    void SkipSpace() {
        while (_pos < _text.size() && (_text[_pos] == ' ' || _text[_pos] == '\t' ||
                                       _text[_pos] == '\n' || _text[_pos] == '\r')) {
            ++_pos;
        }
    }
    bool AtEnd() {
        SkipSpace();
        return _pos >= _text.size();
    }
    // Moves past white space even when the answer is false, which does no harm between tokens but
    // would lose characters inside a string.
    bool Peek(char c) {
        SkipSpace();
        return _pos < _text.size() && _text[_pos] == c;
    }
    // On a mismatch the character stays unread and no error is recorded, so callers can try one
    // token and then another.
    bool Take(char c) {
        if (!Peek(c)) {
            return false;
        }
        ++_pos;
        return true;
    }

    // Reads a quoted string and decodes its escapes into `out`, which may hold a partial text
    // after a failure. Bytes from 0x80 up are copied as they are, with no check that they form
    // valid UTF-8.
    bool String(std::string& out) {
        out.clear();
        if (!Take('"')) {
            return Fail("a string was expected");
        }
        while (_pos < _text.size()) {
            // Unsigned, because with a signed char the bytes of UTF-8 letters would be negative
            // and fail the test for control characters below.
            const unsigned char c = static_cast<unsigned char>(_text[_pos++]);
            if (c == '"') {
                return true;
            }
            if (c < 0x20) {
                return Fail("a control character in a string");
            }
            if (c != '\\') {
                out.push_back(static_cast<char>(c));
                continue;
            }
            // A backslash was the last byte; leaving the loop leads to the error for an unfinished
            // string.
            if (_pos >= _text.size()) {
                break;
            }
            const char e = _text[_pos++];
            switch (e) {
                case '"': out.push_back('"'); break;
                case '\\': out.push_back('\\'); break;
                case '/': out.push_back('/'); break;
                case 'b': out.push_back('\b'); break;
                case 'f': out.push_back('\f'); break;
                case 'n': out.push_back('\n'); break;
                case 'r': out.push_back('\r'); break;
                case 't': out.push_back('\t'); break;
                case 'u': {
                    uint32_t code = 0;
                    if (!Hex4(code)) {
                        return false;
                    }
                    // Characters above U+FFFF are written as two escapes, a high half and then a
                    // low half, and neither may stand alone.
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        uint32_t low = 0;
                        if (_pos + 1 >= _text.size() || _text[_pos] != '\\' ||
                            _text[_pos + 1] != 'u') {
                            return Fail("a lone surrogate");
                        }
                        _pos += 2;
                        // When Hex4 itself failed, its own reason is already recorded and this one
                        // is ignored.
                        if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) {
                            return Fail("a lone surrogate");
                        }
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    } else if (code >= 0xDC00 && code <= 0xDFFF) {
                        return Fail("a lone surrogate");
                    }
                    // The code may be zero, which puts a NUL byte into the string; the folder and
                    // cover checks refuse it as a control character.
                    AppendUtf8(out, code);
                    break;
                }
                default: return Fail("an unknown escape");
            }
        }
        return Fail("the text ends inside a string");
    }

    // A JSON number; `isInteger` when it has no fraction or exponent.
    bool Number(double& value, bool& isInteger) {
        SkipSpace();
        const size_t start = _pos;
        isInteger = true;
        if (_pos < _text.size() && _text[_pos] == '-') {
            ++_pos;
        }
        // A leading zero stands alone. Of "012" only the 0 is read, and the caller then meets "12"
        // where it wants a comma or a bracket and refuses the text.
        if (_pos < _text.size() && _text[_pos] == '0') {
            ++_pos;
        } else if (!Digits()) {
            return Fail("a number was expected");
        }
        if (_pos < _text.size() && _text[_pos] == '.') {
            ++_pos;
            isInteger = false;
            if (!Digits()) {
                return Fail("digits were expected after the point");
            }
        }
        if (_pos < _text.size() && (_text[_pos] == 'e' || _text[_pos] == 'E')) {
            ++_pos;
            isInteger = false;
            if (_pos < _text.size() && (_text[_pos] == '+' || _text[_pos] == '-')) {
                ++_pos;
            }
            if (!Digits()) {
                return Fail("digits were expected in the exponent");
            }
        }
        // Only small integers matter to the index; others are read for their syntax alone.
        value = 0;
        // The limit of ten characters, a minus sign included, keeps the sum exact in a double. A
        // longer number is still valid syntax, but it comes back as 0 with `isInteger` false, as
        // "1.0" and "1e3" do.
        if (isInteger && _pos - start <= 10) {
            bool negative = _text[start] == '-';
            for (size_t i = start + (negative ? 1 : 0); i < _pos; ++i) {
                value = value * 10 + (_text[i] - '0');
            }
            value = negative ? -value : value;
        } else {
            isInteger = false;
        }
        return true;
    }

    // Any value, read and thrown away.
    bool SkipValue(int depth) {
        // Each array or object costs a level of recursion, so this bounds the stack whatever the
        // text holds. Plain values count as a level too: an array at depth 32 may open, but only
        // if it is empty.
        if (depth > CollectionIndex::MAX_DEPTH) {
            return Fail("nested too deeply");
        }
        SkipSpace();
        if (_pos >= _text.size()) {
            return Fail("a value was expected");
        }
        const char c = _text[_pos];
        if (c == '"') {
            std::string ignored;
            return String(ignored);
        }
        if (c == '[') {
            ++_pos;
            if (Take(']')) {
                return true;
            }
            // A comma must be followed by another value, so "[1,]" fails: the bracket is taken for
            // the start of a number.
            do {
                if (!SkipValue(depth + 1)) {
                    return false;
                }
            } while (Take(','));
            return Take(']') || Fail("',' or ']' was expected");
        }
        if (c == '{') {
            ++_pos;
            if (Take('}')) {
                return true;
            }
            do {
                std::string key;
                // String records its own error, but Take does not, hence the Fail after the
                // missing colon.
                if (!String(key) || (!Take(':') && !Fail("':' was expected")) ||
                    !SkipValue(depth + 1)) {
                    return false;
                }
            } while (Take(','));
            return Take('}') || Fail("',' or '}' was expected");
        }
        // Only the word's own letters are compared. In "nullx" the null is taken and the x is left
        // for the caller to trip over.
        for (std::string_view word : {"true", "false", "null"}) {
            if (_text.substr(_pos, word.size()) == word) {
                _pos += word.size();
                return true;
            }
        }
        // Whatever is left must be a number, so a stray character is reported as "a number was
        // expected".
        double number;
        bool isInteger;
        return Number(number, isInteger);
    }

private:
    // Answers whether at least one digit was read; an empty run is the caller's error to name.
    bool Digits() {
        const size_t start = _pos;
        while (_pos < _text.size() && _text[_pos] >= '0' && _text[_pos] <= '9') {
            ++_pos;
        }
        return _pos > start;
    }
    // Reads exactly four hex digits, each shifting the earlier ones up by four bits: "00e9" gives
    // 0xE9.
    bool Hex4(uint32_t& code) {
        code = 0;
        for (int i = 0; i < 4; ++i) {
            if (_pos >= _text.size()) {
                return Fail("the text ends inside an escape");
            }
            const char h = _text[_pos++];
            code <<= 4;
            if (h >= '0' && h <= '9') {
                code |= static_cast<uint32_t>(h - '0');
            } else if (h >= 'a' && h <= 'f') {
                code |= static_cast<uint32_t>(h - 'a' + 10);
            } else if (h >= 'A' && h <= 'F') {
                code |= static_cast<uint32_t>(h - 'A' + 10);
            } else {
                return Fail("a bad \\u escape");
            }
        }
        return true;
    }
    // Expects a code of at most 0x10FFFF that is not a surrogate, which String has made sure of.
    // U+00E9 takes the two-byte branch: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
    static void AppendUtf8(std::string& out, uint32_t code) {
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }

    std::string_view _text;
    // The offset of the next unread byte. It can equal the size, so every read tests it first.
    size_t _pos = 0;
    // Empty means that nothing has failed yet.
    std::string _error;
};

// The cast keeps UTF-8 bytes, negative in a signed char, from counting as control characters. DEL
// is the one refused above 0x1F.
bool HasControlCharacter(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Refusing a leading dot covers "." and ".." as well as hidden folders. The 255 counts bytes, so a
// name in a non-Latin script reaches it with fewer letters.
bool CollectionIndex::IsSafeFolderName(std::string_view name) {
    return !name.empty() && name.size() <= 255 && name.front() != '.' &&
           name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           !HasControlCharacter(name);
}

bool CollectionIndex::IsSafeAssetPath(std::string_view path) {
    if (path.empty() || path.size() > 1024 || path.front() == '/' ||
        path.find('\\') != std::string_view::npos || HasControlCharacter(path)) {
        return false;
    }
    size_t start = 0;
    // The "<=" lets a trailing slash show up as an empty last part: for "a/" the second round
    // starts at 2, the size, and is refused. For "covers/cat.png" the parts end at 6 and 14, and
    // the start of 15 ends the loop.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// `error` is written only on a refusal, so test the result and not the string. An empty list is a
// success with no entries.
std::optional<std::vector<CollectionIndex::Entry>> CollectionIndex::Parse(std::string_view text,
                                                                          std::string& error) {
    if (text.size() > MAX_BYTES) {
        error = "the file is larger than " + std::to_string(MAX_BYTES) + " bytes";
        return std::nullopt;
    }
    // A byte-order mark is not JSON, but editors write one.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    Reader reader(text);
    std::vector<Entry> entries;
    std::set<std::string> folders;
    // Fail keeps an earlier reason, so a message given here shows only if the reader had none. A
    // bad escape in 'folder' is thus reported as such and not as "must be a string".
    auto refuse = [&](const std::string& why) -> std::optional<std::vector<Entry>> {
        reader.Fail(why);
        error = reader.Error();
        return std::nullopt;
    };
    if (!reader.Take('[')) {
        return refuse("a list of collections was expected");
    }
    if (!reader.Take(']')) {
        do {
            // Tested before the next entry is read, so a list of exactly MAX_ENTRIES passes.
            if (entries.size() >= MAX_ENTRIES) {
                return refuse("more than " + std::to_string(MAX_ENTRIES) + " collections");
            }
            if (!reader.Take('{')) {
                return refuse("a collection (an object) was expected");
            }
            Entry entry;
            bool hasFolder = false;
            // An empty object skips the members and is then refused for its missing folder.
            if (!reader.Take('}')) {
                do {
                    std::string key;
                    if (!reader.String(key) || !reader.Take(':')) {
                        return refuse("a member name and ':' were expected");
                    }
                    // The key is compared after its escapes are decoded. A member given twice is
                    // not refused: the later value replaces the earlier one.
                    if (key == "folder" || key == "nameKey" || key == "cover") {
                        std::string value;
                        if (!reader.String(value)) {
                            return refuse("'" + key + "' must be a string");
                        }
                        if (key == "folder") {
                            if (!IsSafeFolderName(value)) {
                                return refuse("'folder' must name one folder");
                            }
                            entry.folder = value;
                            hasFolder = true;
                        } else if (key == "cover") {
                            // An empty cover is let through before the path check, which would
                            // refuse it, because it means that there is none.
                            if (!value.empty() && !IsSafeAssetPath(value)) {
                                return refuse("'cover' must be a path below the assets");
                            }
                            entry.cover = value;
                        } else {
                            entry.nameKey = value;
                        }
                    } else if (key == "count") {
                        double value;
                        bool isInteger;
                        // The range is tested while the value is still a double, so the cast to
                        // int below cannot overflow. A null is refused too; leave the member out
                        // to keep the default of -1.
                        if (!reader.Number(value, isInteger) || !isInteger || value < 0 ||
                            value > 1000000) {
                            return refuse("'count' must be a whole number of pictures");
                        }
                        entry.count = static_cast<int>(value);
                    } else if (!reader.SkipValue(2)) {
                        // SkipValue has already recorded its reason. It starts at depth 2 because
                        // the list and the collection around the value are levels 0 and 1.
                        error = reader.Error();
                        return std::nullopt;
                    }
                } while (reader.Take(','));
                if (!reader.Take('}')) {
                    return refuse("',' or '}' was expected");
                }
            }
            if (!hasFolder) {
                return refuse("a collection without a 'folder'");
            }
            // Names are compared byte for byte, so "Cats" and "cats" count as two folders. The set
            // keeps its own copy, which leaves the entry free to be moved below.
            if (!folders.insert(entry.folder).second) {
                return refuse("the folder '" + entry.folder + "' is listed twice");
            }
            entries.push_back(std::move(entry));
        } while (reader.Take(','));
        if (!reader.Take(']')) {
            return refuse("',' or ']' was expected");
        }
    }
    // White space after the list is fine; a second value or any other text refuses the whole file.
    if (!reader.AtEnd()) {
        return refuse("text after the list");
    }
    return entries;
}
