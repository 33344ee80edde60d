// The stored-values file: any bytes at the save path are opened, read, written to
// and closed without a crash, whether they make a database or not.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "platform/core/log.h"
#include "platform/publisher/stored_value_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = [] {
        engine::Log::SetEcho(false);
        return fuzz_support::ScratchDir("stored_values");
    }();
    // Every run starts from an empty folder: set-aside copies and journals go.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(entry.path());
    const std::string path = dir + "/stored_values.db";
    if (!fuzz_support::WriteFile(path, data, size)) return 0;
    engine::Log::ClearErrors();
    engine::StoredValueStore store;
    store.Open(path);
    (void)store.Find(engine::StoredSpace::Plain, "Level", "");
    engine::StoredSlotValue value;
    value.kind = engine::StoredKind::Long;
    value.data = int64_t{42};
    store.Put(engine::StoredSpace::Plain, "FuzzKey", "", value);
    (void)store.Save();
    store.Close();
    return 0;
}
