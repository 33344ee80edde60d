#pragma once
// The stored values behind OrvaneCore: every slot lives in memory, loaded once at
// open; writes mark slots dirty and Save writes the dirty ones to SQLite in one
// transaction (WAL journal, synchronous=FULL). A file that cannot be opened, fails
// its integrity check or is not a database is moved aside under a time-stamped
// name and replaced by a fresh one; a file of a newer schema version is left
// untouched and the run goes on in memory.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/publisher/stored_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class StoredSpace : uint8_t { Bucketed = 0, Plain = 1 };
enum class StoredKind : uint8_t { Int = 1, Float = 2, Bool = 3, Long = 4, String = 5, List = 6, Dictionary = 7 };

struct StoredSlotValue {
    StoredKind kind = StoredKind::Int;
    std::variant<int64_t, double, std::string, ScalarList, ScalarPairs> data;
};

class StoredValueStore {
public:
    static constexpr int SCHEMA_VERSION = 1;
    static constexpr const char* PLAIN_BUCKET = "DEVICE_KEY_VALUE_STORE";

    StoredValueStore() = default;
    ~StoredValueStore();
    StoredValueStore(const StoredValueStore&) = delete;
    StoredValueStore& operator=(const StoredValueStore&) = delete;

    // Drops every slot and pending write (without saving) and opens the file;
    // an empty path keeps everything in memory.
    void Open(const std::string& path);
    // Reads the file's values into memory and lets it go: the run sees what was
    // saved and writes nothing back (a folder another process holds). A file that
    // cannot be read is left alone and the values start empty.
    void OpenSnapshot(const std::string& path);
    // Closes the file without saving.
    void Close();
    bool Persistent() const { return m_db != nullptr; }
    const std::string& Path() const { return m_path; }
    // Where the last unusable file was moved to (empty when none was).
    const std::string& SetAsidePath() const { return m_setAsidePath; }

    const StoredSlotValue* Find(StoredSpace space, std::string_view key, std::string_view subKey) const;
    void Put(StoredSpace space, std::string_view key, std::string_view subKey, StoredSlotValue value);
    void Erase(StoredSpace space, std::string_view key, std::string_view subKey);
    // True when the write succeeded (or there was nothing to write).
    bool Save();
    size_t PendingWrites() const { return m_dirty.size(); }

    // Names the bucket a bucketed key is saved under.
    void SetBucketResolver(std::function<std::string(std::string_view key)> resolver) {
        m_bucketOf = std::move(resolver);
    }

private:
    struct SlotKey {
        uint8_t space;
        std::string key;
        std::string subKey;
    };
    struct SlotView {
        uint8_t space;
        std::string_view key;
        std::string_view subKey;
    };
    struct SlotHash {
        using is_transparent = void;
        size_t operator()(const SlotView& v) const;
        size_t operator()(const SlotKey& k) const { return (*this)(SlotView{k.space, k.key, k.subKey}); }
    };
    struct SlotEqual {
        using is_transparent = void;
        static SlotView View(const SlotKey& k) { return {k.space, k.key, k.subKey}; }
        static SlotView View(const SlotView& v) { return v; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            SlotView x = View(a), y = View(b);
            return x.space == y.space && x.key == y.key && x.subKey == y.subKey;
        }
    };
    struct Slot {
        StoredSlotValue value;
        bool present = true;  // false: deleted, waiting for Save
        bool dirty = false;
    };
    using SlotMap = std::unordered_map<SlotKey, Slot, SlotHash, SlotEqual>;

    bool OpenFile(std::string& reason);
    bool LoadRows(std::string& reason);
    void SetAside(const std::string& reason);
    void CloseDb();
    Slot& Upsert(SlotView view);
    void MarkDirty(SlotMap::value_type& node);

    std::string m_path;
    std::string m_setAsidePath;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    SlotMap m_slots;
    std::vector<SlotMap::value_type*> m_dirty;
    std::function<std::string(std::string_view)> m_bucketOf;
};

// Reads the schema version from a database file's header without opening it;
// -1 when the file is missing or is not a database.
int ReadDatabaseUserVersion(const std::string& path);

}  // namespace engine
