// libFuzzer target for a language's text table (assets/texts/<code>.json): any text is either
// refused with a reason, leaving the table empty, or gives a table whose every key finds its
// string; the line-break rewrite never grows a text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "localization/TextTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::QuietLog quiet;
    TextTable table;
    std::string error;
    const bool read = table.Parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                  "fuzz input", error);
    if (!read) {
        if (error.empty() || table.Size() != 0) {
            __builtin_trap();
        }
        return 0;
    }
    for (const std::string& key : table.Keys()) {
        const std::string* text = table.Find(key);
        if (text == nullptr || TextTable::ReplaceNewRow(*text).size() > text->size()) {
            __builtin_trap();
        }
    }
    return 0;
}
