// libFuzzer target for the save-file reader: any input must read as unreadable or as a record
// that the writer turns into a file reading back to the same record. Crashes, sanitizer reports,
// leaks and oversized allocations are what the fuzzer looks for; the consistency check traps.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/SaveFileFormat.h"

namespace {

std::vector<uint8_t> Rewrite(const SaveFileFormat::ReadResult& result) {
    return result.kind == SaveFileFormat::ReadResult::Kind::SaveData
               ? SaveFileFormat::WriteSaveData(result.saveData)
               : SaveFileFormat::WriteSaveCollection(result.collection);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const SaveFileFormat::ReadResult result = SaveFileFormat::Read({data, size});
    if (result.kind == SaveFileFormat::ReadResult::Kind::Unreadable) {
        if (result.error.empty()) {
            __builtin_trap();
        }
        return 0;
    }
    const std::vector<uint8_t> first = Rewrite(result);
    const SaveFileFormat::ReadResult again = SaveFileFormat::Read(first);
    if (again.kind != result.kind || Rewrite(again) != first) {
        __builtin_trap();
    }
    return 0;
}
