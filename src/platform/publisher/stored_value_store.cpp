#include "platform/publisher/stored_value_store.h"

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace engine {
namespace {

using json = nlohmann::json;

json ScalarToJson(const StoredScalar& s) {
    return std::visit([](const auto& v) { return json(v); }, s);
}

bool ScalarFromJson(const json& j, StoredScalar& out) {
    if (j.is_boolean()) out = j.get<bool>();
    else if (j.is_number_integer()) out = j.get<int64_t>();
    else if (j.is_number_float()) out = j.get<double>();
    else if (j.is_string()) out = j.get<std::string>();
    else return false;
    return true;
}

std::string EncodeList(const ScalarList& list) {
    json arr = json::array();
    for (const auto& s : list) arr.push_back(ScalarToJson(s));
    return arr.dump();
}

std::string EncodePairs(const ScalarPairs& pairs) {
    json arr = json::array();
    for (const auto& [k, v] : pairs) arr.push_back(json::array({ScalarToJson(k), ScalarToJson(v)}));
    return arr.dump();
}

bool DecodeList(std::string_view text, ScalarList& out) {
    json arr = json::parse(text, nullptr, false);
    if (!arr.is_array()) return false;
    for (const auto& j : arr) {
        StoredScalar s;
        if (!ScalarFromJson(j, s)) return false;
        out.push_back(std::move(s));
    }
    return true;
}

bool DecodePairs(std::string_view text, ScalarPairs& out) {
    json arr = json::parse(text, nullptr, false);
    if (!arr.is_array()) return false;
    for (const auto& j : arr) {
        if (!j.is_array() || j.size() != 2) return false;
        StoredScalar k, v;
        if (!ScalarFromJson(j[0], k) || !ScalarFromJson(j[1], v)) return false;
        out.emplace_back(std::move(k), std::move(v));
    }
    return true;
}

std::string TimeStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> buf{};
    std::strftime(buf.data(), buf.size(), "%Y%m%dT%H%M%SZ", &utc);
    return buf.data();
}

bool Exec(sqlite3* db, const char* sql, std::string& reason) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    reason = std::string(sql) + ": " + (err ? err : sqlite3_errmsg(db));
    sqlite3_free(err);
    return false;
}

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS stored_values ("
    " space INTEGER NOT NULL, key TEXT NOT NULL, sub_key TEXT NOT NULL,"
    " bucket TEXT NOT NULL, kind INTEGER NOT NULL, value,"
    " PRIMARY KEY (space, key, sub_key)) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO stored_values (space, key, sub_key, bucket, kind, value) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"
    " ON CONFLICT (space, key, sub_key) DO UPDATE SET bucket = excluded.bucket, kind = excluded.kind,"
    " value = excluded.value";
constexpr const char* kDelete = "DELETE FROM stored_values WHERE space = ?1 AND key = ?2 AND sub_key = ?3";
constexpr const char* kSelectAll = "SELECT space, key, sub_key, kind, value FROM stored_values";

void BindText(sqlite3_stmt* st, int index, std::string_view text) {
    sqlite3_bind_text(st, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

int ReadDatabaseUserVersion(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1;
    std::array<unsigned char, 64> header{};
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    if (in.gcount() != static_cast<std::streamsize>(header.size())) return -1;
    static constexpr char kMagic[] = "SQLite format 3";
    for (size_t i = 0; i < sizeof(kMagic); ++i) {
        if (header[i] != static_cast<unsigned char>(kMagic[i])) return -1;
    }
    uint32_t v = (uint32_t{header[60]} << 24) | (uint32_t{header[61]} << 16) | (uint32_t{header[62]} << 8) |
                 uint32_t{header[63]};
    return static_cast<int>(static_cast<int32_t>(v));
}

size_t StoredValueStore::SlotHash::operator()(const SlotView& v) const {
    size_t h = std::hash<std::string_view>{}(v.key);
    h ^= std::hash<std::string_view>{}(v.subKey) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h ^ v.space;
}

StoredValueStore::~StoredValueStore() { CloseDb(); }

void StoredValueStore::Open(const std::string& path) {
    Close();
    m_path = path;
    m_setAsidePath.clear();
    if (path.empty()) return;

    std::error_code ec;
    bool exists = std::filesystem::exists(path, ec);
    if (exists && std::filesystem::file_size(path, ec) > 0) {
        int version = ReadDatabaseUserVersion(path);
        if (version > SCHEMA_VERSION) {
            // Written by a newer build: its data is not ours to rewrite.
            Log::Error("Stored values at '" + path + "' have schema version " + std::to_string(version) +
                       ", newer than " + std::to_string(SCHEMA_VERSION) +
                       "; the file is left as it is and this run keeps its values in memory only");
            return;
        }
    }

    std::string reason;
    if (OpenFile(reason) && LoadRows(reason)) return;
    SetAside(reason);
    reason.clear();
    if (OpenFile(reason) && LoadRows(reason)) return;
    Log::Error("Stored values could not be created at '" + path + "' (" + reason +
               "); this run keeps its values in memory only");
    CloseDb();
    m_slots.clear();
}

void StoredValueStore::OpenSnapshot(const std::string& path) {
    Close();
    m_path.clear();
    m_setAsidePath.clear();
    if (path.empty() || !std::filesystem::exists(path)) return;
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        Log::Error("Stored values at '" + path + "' could not be read (" + sqlite3_errmsg(m_db) +
                   "); this read-only run starts from defaults");
        CloseDb();
        return;
    }
    sqlite3_busy_timeout(m_db, 2000);
    std::string reason;
    if (!LoadRows(reason)) {
        Log::Error("Stored values at '" + path + "' could not be read (" + reason +
                   "); this read-only run starts from defaults");
        m_slots.clear();
    }
    CloseDb();
}

bool StoredValueStore::OpenFile(std::string& reason) {
    int rc = sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        reason = std::string("cannot open: ") + (m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
        CloseDb();
        return false;
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, 2000);

    // The header check first: it is the statement that meets a garbage file.
    sqlite3_stmt* st = nullptr;
    std::string check;
    if (sqlite3_prepare_v2(m_db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK) {
        int steps = 0;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            if (steps++ == 0) check = text ? reinterpret_cast<const char*>(text) : "";
            else check = "not ok";
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) check = sqlite3_errmsg(m_db);
    } else {
        check = sqlite3_errmsg(m_db);
    }
    if (check != "ok") {
        reason = "integrity check failed: " + check;
        CloseDb();
        return false;
    }

    int version = 0;
    if (sqlite3_prepare_v2(m_db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK) {
        if (sqlite3_step(st) == SQLITE_ROW) version = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    if (version > SCHEMA_VERSION) {
        // Changed since the header was read (a newer build wrote its journal).
        reason = "schema version " + std::to_string(version);
        Log::Error("Stored values at '" + m_path + "' have schema version " + std::to_string(version) +
                   "; the file is left as it is and this run keeps its values in memory only");
        CloseDb();
        m_path.clear();
        return true;
    }

    if (!Exec(m_db, "PRAGMA journal_mode = WAL", reason) || !Exec(m_db, "PRAGMA synchronous = FULL", reason)) {
        CloseDb();
        return false;
    }
    if (version < SCHEMA_VERSION) {
        if (!Exec(m_db, "BEGIN IMMEDIATE", reason)) {
            CloseDb();
            return false;
        }
        std::string pragma = "PRAGMA user_version = " + std::to_string(SCHEMA_VERSION);
        if (!Exec(m_db, kCreateTable, reason) || !Exec(m_db, pragma.c_str(), reason) ||
            !Exec(m_db, "COMMIT", reason)) {
            std::string ignored;
            Exec(m_db, "ROLLBACK", ignored);
            CloseDb();
            return false;
        }
    }
    if (sqlite3_prepare_v3(m_db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &m_upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(m_db, kDelete, -1, SQLITE_PREPARE_PERSISTENT, &m_delete, nullptr) != SQLITE_OK) {
        reason = std::string("cannot prepare statements: ") + sqlite3_errmsg(m_db);
        CloseDb();
        return false;
    }
    return true;
}

bool StoredValueStore::LoadRows(std::string& reason) {
    if (!m_db) return true;  // left alone (newer version): nothing to load
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, kSelectAll, -1, &st, nullptr) != SQLITE_OK) {
        reason = std::string("cannot read: ") + sqlite3_errmsg(m_db);
        CloseDb();
        return false;
    }
    int rc;
    size_t skipped = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        auto space = static_cast<uint8_t>(sqlite3_column_int(st, 0));
        auto text = [&](int col) {
            const unsigned char* t = sqlite3_column_text(st, col);
            return std::string_view(t ? reinterpret_cast<const char*>(t) : "",
                                    static_cast<size_t>(sqlite3_column_bytes(st, col)));
        };
        std::string key(text(1)), subKey(text(2));
        auto kind = static_cast<StoredKind>(sqlite3_column_int(st, 3));
        int type = sqlite3_column_type(st, 4);
        StoredSlotValue value;
        value.kind = kind;
        bool ok = type != SQLITE_NULL;
        switch (kind) {
            case StoredKind::Int:
            case StoredKind::Bool:
            case StoredKind::Long:
                ok = ok && type == SQLITE_INTEGER;
                value.data = static_cast<int64_t>(sqlite3_column_int64(st, 4));
                break;
            case StoredKind::Float:
                ok = ok && (type == SQLITE_FLOAT || type == SQLITE_INTEGER);
                value.data = sqlite3_column_double(st, 4);
                break;
            case StoredKind::String:
                ok = ok && type == SQLITE_TEXT;
                value.data = std::string(text(4));
                break;
            case StoredKind::List: {
                ScalarList list;
                ok = ok && type == SQLITE_TEXT && DecodeList(text(4), list);
                value.data = std::move(list);
                break;
            }
            case StoredKind::Dictionary: {
                ScalarPairs pairs;
                ok = ok && type == SQLITE_TEXT && DecodePairs(text(4), pairs);
                value.data = std::move(pairs);
                break;
            }
            default:
                ok = false;
        }
        if (!ok) {
            ++skipped;
            continue;
        }
        m_slots.insert_or_assign(SlotKey{space, std::move(key), std::move(subKey)}, Slot{std::move(value), true, false});
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        reason = std::string("cannot read: ") + sqlite3_errmsg(m_db);
        m_slots.clear();
        CloseDb();
        return false;
    }
    if (skipped) {
        Log::Warning("Stored values at '" + m_path + "': " + std::to_string(skipped) +
                     " unreadable slot(s) ignored; they read as defaults");
    }
    return true;
}

void StoredValueStore::SetAside(const std::string& reason) {
    std::error_code ec;
    std::string aside = m_path + ".corrupt-" + TimeStamp();
    for (int n = 1; std::filesystem::exists(aside, ec); ++n) aside = m_path + ".corrupt-" + TimeStamp() + "-" + std::to_string(n);
    bool moved = false;
    if (std::filesystem::exists(m_path, ec)) {
        std::filesystem::rename(m_path, aside, ec);
        moved = !ec;
    }
    // A journal belongs to the file it was written for: it goes along, the shared
    // memory index is rebuilt.
    std::filesystem::rename(m_path + "-wal", aside + "-wal", ec);
    std::filesystem::remove(m_path + "-shm", ec);
    m_setAsidePath = moved ? aside : std::string();
    Log::Error("Stored values at '" + m_path + "' could not be used (" + reason + "); " +
               (moved ? "moved to '" + aside + "'" : std::string("it could not be moved aside")) +
               "; starting from defaults");
    if (!moved) {
        std::filesystem::remove(m_path, ec);
    }
}

void StoredValueStore::CloseDb() {
    if (m_upsert) sqlite3_finalize(m_upsert);
    if (m_delete) sqlite3_finalize(m_delete);
    m_upsert = m_delete = nullptr;
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void StoredValueStore::Close() {
    CloseDb();
    m_slots.clear();
    m_dirty.clear();
}

const StoredSlotValue* StoredValueStore::Find(StoredSpace space, std::string_view key, std::string_view subKey) const {
    auto it = m_slots.find(SlotView{static_cast<uint8_t>(space), key, subKey});
    if (it == m_slots.end() || !it->second.present) return nullptr;
    return &it->second.value;
}

void StoredValueStore::MarkDirty(SlotMap::value_type& node) {
    if (node.second.dirty) return;
    node.second.dirty = true;
    m_dirty.push_back(&node);
}

void StoredValueStore::Put(StoredSpace space, std::string_view key, std::string_view subKey, StoredSlotValue value) {
    SlotView view{static_cast<uint8_t>(space), key, subKey};
    auto it = m_slots.find(view);
    if (it == m_slots.end()) {
        it = m_slots.emplace(SlotKey{view.space, std::string(key), std::string(subKey)}, Slot{}).first;
    }
    it->second.value = std::move(value);
    it->second.present = true;
    MarkDirty(*it);
}

void StoredValueStore::Erase(StoredSpace space, std::string_view key, std::string_view subKey) {
    auto it = m_slots.find(SlotView{static_cast<uint8_t>(space), key, subKey});
    if (it == m_slots.end() || !it->second.present) return;
    it->second.present = false;
    MarkDirty(*it);
}

bool StoredValueStore::Save() {
    if (m_dirty.empty()) return true;
    if (m_db) {
        std::string reason;
        bool ok = Exec(m_db, "BEGIN IMMEDIATE", reason);
        for (size_t i = 0; ok && i < m_dirty.size(); ++i) {
            const SlotKey& key = m_dirty[i]->first;
            const Slot& slot = m_dirty[i]->second;
            sqlite3_stmt* st = slot.present ? m_upsert : m_delete;
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            sqlite3_bind_int(st, 1, key.space);
            BindText(st, 2, key.key);
            BindText(st, 3, key.subKey);
            if (slot.present) {
                std::string bucket = key.space == static_cast<uint8_t>(StoredSpace::Plain) ? PLAIN_BUCKET
                                     : m_bucketOf                                          ? m_bucketOf(key.key)
                                                                                           : std::string();
                BindText(st, 4, bucket);
                sqlite3_bind_int(st, 5, static_cast<int>(slot.value.kind));
                std::visit(
                    [&](const auto& v) {
                        using V = std::decay_t<decltype(v)>;
                        if constexpr (std::is_same_v<V, int64_t>) sqlite3_bind_int64(st, 6, v);
                        else if constexpr (std::is_same_v<V, double>) sqlite3_bind_double(st, 6, v);
                        else if constexpr (std::is_same_v<V, std::string>) BindText(st, 6, v);
                        else if constexpr (std::is_same_v<V, ScalarList>) BindText(st, 6, EncodeList(v));
                        else BindText(st, 6, EncodePairs(v));
                    },
                    slot.value.data);
            }
            if (sqlite3_step(st) != SQLITE_DONE) {
                ok = false;
                reason = sqlite3_errmsg(m_db);
            }
            sqlite3_reset(st);
        }
        if (ok) ok = Exec(m_db, "COMMIT", reason);
        if (!ok) {
            std::string ignored;
            Exec(m_db, "ROLLBACK", ignored);
            // The writes stay pending, so a later Save tries them again.
            Log::Error("Saving stored values to '" + m_path + "' failed: " + reason);
            return false;
        }
    }
    for (auto* node : m_dirty) node->second.dirty = false;
    for (auto* node : m_dirty) {
        if (node->second.present) continue;
        const SlotKey& k = node->first;
        m_slots.erase(m_slots.find(SlotView{k.space, k.key, k.subKey}));
    }
    m_dirty.clear();
    return true;
}

}  // namespace engine
