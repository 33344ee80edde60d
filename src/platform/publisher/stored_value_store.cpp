/*
 * Holds stored values in a map in memory and mirrors them to one SQLite table. Open loads the
 * whole table into m_slots; Find, Put and Erase then touch only the map, and Save writes the slots
 * listed in m_dirty in one transaction. Open also decides between normal use, a read-only load,
 * moving a corrupt file aside and memory only. A null m_db means there is no disk behind the map,
 * and everything else works as usual. Close drops pending changes, so Save has to come before it.
 */
#include "platform/publisher/stored_value_store.h"

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/json_text.h"
#include "platform/core/log.h"

namespace engine {
namespace {

using json = nlohmann::json;

json ScalarToJson(const StoredScalar& s) {
    // Parentheses matter here: json{v} could build a one-element array instead of the scalar.
    return std::visit([](const auto& v) { return json(v); }, s);
}

// Null, arrays and objects are refused, since a StoredScalar has no kind for them. Integers and
// floats stay apart: 2 comes back as int64_t and 2.0 as double.
bool ScalarFromJson(const json& j, StoredScalar& out) {
    if (j.is_boolean())
        out = j.get<bool>();
    else if (j.is_number_integer())
        out = j.get<int64_t>();
    else if (j.is_number_float())
        out = j.get<double>();
    else if (j.is_string())
        out = j.get<std::string>();
    else
        return false;
    return true;
}

std::string EncodeList(const ScalarList& list) {
    json arr = json::array();
    for (const auto& s : list) arr.push_back(ScalarToJson(s));
    return arr.dump();
}

// Pairs become arrays of two rather than a JSON object, because object keys must be strings and
// these may be numbers or flags. The pair (1, true) is written as [[1,true]], and the order is
// kept.
std::string EncodePairs(const ScalarPairs& pairs) {
    json arr = json::array();
    for (const auto& [k, v] : pairs) arr.push_back(json::array({ScalarToJson(k), ScalarToJson(v)}));
    return arr.dump();
}

// On false, out may already hold the elements before the bad one, so the caller must discard it.
bool DecodeList(std::string_view text, ScalarList& out) {
    json arr;
    if (!JsonText::Parse(text, arr).ok()) return false;
    if (!arr.is_array()) return false;
    for (const auto& j : arr) {
        StoredScalar s;
        if (!ScalarFromJson(j, s)) return false;
        out.push_back(std::move(s));
    }
    return true;
}

bool DecodePairs(std::string_view text, ScalarPairs& out) {
    json arr;
    if (!JsonText::Parse(text, arr).ok()) return false;
    if (!arr.is_array()) return false;
    for (const auto& j : arr) {
        // One element that is not exactly a pair rejects the whole text.
        if (!j.is_array() || j.size() != 2) return false;
        StoredScalar k, v;
        if (!ScalarFromJson(j[0], k) || !ScalarFromJson(j[1], v)) return false;
        out.emplace_back(std::move(k), std::move(v));
    }
    return true;
}

// UTC, with no colons or spaces, so it can be part of a file name. It counts in whole seconds, so
// two calls can give the same text.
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
    // sqlite3_exec allocates err, so its text is copied before sqlite3_free releases it; freeing
    // null does nothing.
    reason = std::string(sql) + ": " + (err ? err : sqlite3_errmsg(db));
    sqlite3_free(err);
    return false;
}

// The value column has no declared type, so SQLite keeps each value in the type it was bound with.
// LoadRows relies on this when it checks the type against kind.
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
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so callers may pass temporaries such as
    // the result of EncodeList.
    sqlite3_bind_text(st, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

// Reads the schema version straight from the file header without opening a database, so the file
// is not changed by asking. A missing, short or non-SQLite file gives -1, which is never newer
// than the schema; Open then goes on and lets OpenFile judge the file.
int ReadDatabaseUserVersion(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1;
    std::array<unsigned char, 64> header{};
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    if (in.gcount() != static_cast<std::streamsize>(header.size())) return -1;
    static constexpr char kMagic[] = "SQLite format 3";
    // sizeof counts the terminating zero, so all 16 bytes of the signature are compared.
    for (size_t i = 0; i < sizeof(kMagic); ++i) {
        if (header[i] != static_cast<unsigned char>(kMagic[i])) return -1;
    }
    // The version is stored big-endian: bytes 0, 0, 1, 2 give 258.
    uint32_t v = (uint32_t{header[60]} << 24) | (uint32_t{header[61]} << 16) | (uint32_t{header[62]} << 8) |
                 uint32_t{header[63]};
    return static_cast<int>(static_cast<int32_t>(v));
}

// Works on borrowed strings, so a lookup need not build a SlotKey. The shifts make the order
// count; a plain XOR would give key "a" with sub-key "b" the same hash as the reverse.
size_t StoredValueStore::SlotHash::operator()(const SlotView& v) const {
    size_t h = std::hash<std::string_view>{}(v.key);
    h ^= std::hash<std::string_view>{}(v.subKey) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h ^ v.space;
}

StoredValueStore::~StoredValueStore() { CloseDb(); }

namespace {

// Why the file at path cannot be opened at all, before SQLite tries: SQLite would
// create a file behind a dangling link or fail on a directory in the way, and
// neither says anything about the save itself. Empty when nothing is in the way.
std::string ObstacleAt(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // symlink_status looks at the link itself and status at its target, so both are needed to tell
    // a dangling link from a missing file. A missing file is no obstacle.
    const fs::file_status link = fs::symlink_status(path, ec);
    if (fs::is_symlink(link)) {
        const fs::file_status target = fs::status(path, ec);
        if (!fs::exists(target)) return "it is a symbolic link to a file that does not exist";
        if (!fs::is_regular_file(target)) return "it is a symbolic link to something that is not a file";
    } else if (fs::exists(link) && !fs::is_regular_file(link)) {
        return "it is not a regular file";
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::file_status journal = fs::status(path + suffix, ec);
        if (fs::exists(journal) && !fs::is_regular_file(journal)) {
            return std::string("'") + path + suffix + "' is in the way and is not a regular file";
        }
    }
    return {};
}

// Only these say the bytes themselves are bad; every other failure (a full disk, a lock
// held by another process, no permission, an I/O error) may pass and leaves the file be.
bool MeansCorrupt(int code) {
    // Extended codes keep the primary code in the low byte: 779 & 0xFF is 11, SQLITE_CORRUPT.
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

}  // namespace

// Ends in one of four states: a usable database, values loaded from a file that is not written, a
// fresh database after a corrupt file was moved aside, or memory only. An empty path chooses
// memory only without a message.
void StoredValueStore::Open(const std::string& path) {
    Close();
    m_path = path;
    m_setAsidePath.clear();
    m_readOnly = false;
    m_lastSaveError.clear();
    if (path.empty()) return;

    std::error_code ec;
    bool exists = std::filesystem::exists(path, ec);
    // The version is checked before SQLite opens the file for writing, which could already change
    // it.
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
    if (const std::string obstacle = ObstacleAt(path); !obstacle.empty()) {
        KeepInMemory(obstacle);
        return;
    }

    std::string reason;
    OpenResult result = OpenFile(reason);
    // LoadRows also succeeds with nothing loaded when OpenFile left a newer file alone and closed
    // it.
    if (result == OpenResult::Ok && LoadRows(reason)) return;
    if (result == OpenResult::Ok) result = OpenResult::Unavailable;  // LoadRows failed on a good header
    if (result == OpenResult::Unavailable) {
        // A folder or file we may not write to, or a full disk, still holds a save worth
        // reading. Not one locked by another process: it may be half-way through a write.
        const int primary = m_lastOpenCode & 0xFF;
        const bool readable = primary != SQLITE_BUSY && primary != SQLITE_LOCKED;
        if (readable && OpenReadOnly()) return;
        KeepInMemory(reason);
        return;
    }
    // Only a corrupt file gets here. OpenFile has already closed its connection, so the file can
    // be renamed.
    if (!SetAside(reason)) {
        KeepInMemory(reason + "; it could not be moved aside");
        return;
    }
    reason.clear();
    // The second try finds no file at the path and creates a new one.
    if (OpenFile(reason) == OpenResult::Ok && LoadRows(reason)) return;
    Log::Error("Stored values could not be created at '" + path + "' (" + reason +
               "); this run keeps its values in memory only");
    CloseDb();
    m_slots.clear();
}

// Copies the rows into memory and closes the file again. Without SQLITE_OPEN_CREATE a missing file
// is not made, and with m_db null afterwards a later Save writes nothing to disk.
void StoredValueStore::OpenSnapshot(const std::string& path) {
    Close();
    m_path.clear();
    m_setAsidePath.clear();
    if (path.empty() || !std::filesystem::exists(path)) return;
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        Log::Error("Stored values at '" + path + "' could not be read (" + sqlite3_errmsg(m_db) +
                   "); this read-only run starts from defaults");
        // A failed open can still leave a connection handle, which has to be closed; its message
        // is read first.
        CloseDb();
        return;
    }
    // Waits up to two seconds for another process's lock before giving up.
    sqlite3_busy_timeout(m_db, 2000);
    std::string reason;
    if (!LoadRows(reason)) {
        Log::Error("Stored values at '" + path + "' could not be read (" + reason +
                   "); this read-only run starts from defaults");
        m_slots.clear();
    }
    CloseDb();
}

// The path goes into the message before it is cleared; with no path and no connection, the rest of
// the run stays in memory.
void StoredValueStore::KeepInMemory(const std::string& reason) {
    Log::Error("Stored values at '" + m_path + "' cannot be used now (" + reason +
               "); the file is left as it is and this run keeps its values in memory only");
    CloseDb();
    m_slots.clear();
    m_path.clear();
}

// The fallback when the file cannot be opened for writing. It starts from a closed connection and
// an empty map, and on failure returns to that state, so Open can go on to KeepInMemory.
bool StoredValueStore::OpenReadOnly() {
    CloseDb();
    m_slots.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(m_path, ec)) return false;
    // immutable: without a writable folder SQLite cannot make the shared-memory index a
    // WAL database needs; nothing else writes the file while this process holds the folder.
    const std::string uri = "file:" + UriPath(m_path) + "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        CloseDb();
        return false;
    }
    std::string reason;
    if (!IntegrityOk(reason) || !LoadRows(reason)) {
        CloseDb();
        m_slots.clear();
        return false;
    }
    // The rows are in memory by now, so the connection is no longer needed, and Save finds no m_db
    // to write to.
    CloseDb();
    m_readOnly = true;
    Log::Error("Stored values at '" + m_path +
               "' can only be read (the file or its folder is read-only); this run starts from them and keeps "
               "its changes in memory only");
    m_path.clear();
    return true;
}

bool StoredValueStore::IntegrityOk(std::string& reason) {
    // The header check first: it is the statement that meets a garbage file.
    sqlite3_stmt* st = nullptr;
    std::string check;
    // sqlite3_open_v2 barely touches the file, so unreadable content first shows up here rather
    // than at the open.
    int rc = sqlite3_prepare_v2(m_db, "PRAGMA integrity_check", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        int steps = 0;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            // A sound database gives the single row "ok". The first row is kept for the message;
            // any further row replaces it, so more than one row always fails.
            if (steps++ == 0)
                check = text ? reinterpret_cast<const char*>(text) : "";
            else
                check = "not ok";
        }
        sqlite3_finalize(st);
        // The loop also ends on an error, so only SQLITE_DONE counts as having read the full
        // result.
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        m_lastOpenCode = sqlite3_extended_errcode(m_db);
        reason = std::string("cannot read: ") + sqlite3_errmsg(m_db);
        return false;
    }
    if (check != "ok") {
        m_lastOpenCode = SQLITE_CORRUPT;
        reason = "integrity check failed: " + check;
        return false;
    }
    return true;
}

std::string StoredValueStore::UriPath(const std::string& path) {
    // Percent-encode what a URI would read as its own: '%', '?' and '#'.
    std::string out;
    // "a?b.db" becomes "a%3fb.db"; left as it was, the path would end at "a" and the rest would be
    // read as parameters.
    for (char c : path) {
        if (c == '%')
            out += "%25";
        else if (c == '?')
            out += "%3f";
        else if (c == '#')
            out += "%23";
        else
            out += c;
    }
    return out;
}

// Opens or creates the file, checks it, brings the schema up and prepares the two statements Save
// uses. On failure the connection is closed and m_lastOpenCode decides between Corrupt, which lets
// Open move the file, and Unavailable, which leaves it in place.
StoredValueStore::OpenResult StoredValueStore::OpenFile(std::string& reason) {
    m_lastOpenCode = SQLITE_OK;
    // Callers build the message before this runs, since sqlite3_errmsg belongs to the connection
    // that CloseDb closes.
    auto failed = [&](const std::string& why) {
        reason = why;
        const int code = m_lastOpenCode;
        CloseDb();
        return MeansCorrupt(code) ? OpenResult::Corrupt : OpenResult::Unavailable;
    };
    int rc = sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // Without a handle there is no connection to ask, so the returned code has to do.
        m_lastOpenCode = m_db ? sqlite3_extended_errcode(m_db) : rc;
        return failed(std::string("cannot open: ") + (m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc)));
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, 2000);

    if (!IntegrityOk(reason)) return failed(reason);

    int version = 0;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK) {
        if (sqlite3_step(st) == SQLITE_ROW) version = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    if (version > SCHEMA_VERSION) {
        // Changed since the header was read (a newer build wrote its journal).
        Log::Error("Stored values at '" + m_path + "' have schema version " + std::to_string(version) +
                   "; the file is left as it is and this run keeps its values in memory only");
        CloseDb();
        m_path.clear();
        // Ok here means there is nothing more to try: m_db is null, so LoadRows loads nothing and
        // the file is not touched.
        return OpenResult::Ok;
    }

    auto exec = [&](const char* sql) {
        if (Exec(m_db, sql, reason)) return true;
        // Recorded at once, because a following ROLLBACK would replace the connection's last
        // error.
        m_lastOpenCode = sqlite3_extended_errcode(m_db);
        return false;
    };
    // With WAL, FULL makes SQLite sync the log at every commit, so Save does not return true
    // before its data has been handed to the disk.
    if (!exec("PRAGMA journal_mode = WAL") || !exec("PRAGMA synchronous = FULL")) return failed(reason);
    if (version < SCHEMA_VERSION) {
        // The table and the version number are committed together, so a failure half-way cannot
        // leave the new version on a file without its table.
        if (!exec("BEGIN IMMEDIATE")) return failed(reason);
        std::string pragma = "PRAGMA user_version = " + std::to_string(SCHEMA_VERSION);
        if (!exec(kCreateTable) || !exec(pragma.c_str()) || !exec("COMMIT")) {
            std::string ignored;
            Exec(m_db, "ROLLBACK", ignored);
            return failed(reason);
        }
    }
    // Prepared once and reused for every row of every Save; CloseDb finalizes them.
    if (sqlite3_prepare_v3(m_db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &m_upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(m_db, kDelete, -1, SQLITE_PREPARE_PERSISTENT, &m_delete, nullptr) != SQLITE_OK) {
        m_lastOpenCode = sqlite3_extended_errcode(m_db);
        return failed(std::string("cannot prepare statements: ") + sqlite3_errmsg(m_db));
    }
    return OpenResult::Ok;
}

// Fills m_slots from the table. A single bad row is skipped and counted, but a read error empties
// the map, closes the database and returns false, since a partial load would make the missing
// values look like defaults.
bool StoredValueStore::LoadRows(std::string& reason) {
    if (!m_db) return true;  // left alone (newer version): nothing to load
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, kSelectAll, -1, &st, nullptr) != SQLITE_OK) {
        m_lastOpenCode = sqlite3_extended_errcode(m_db);
        reason = std::string("cannot read: ") + sqlite3_errmsg(m_db);
        CloseDb();
        return false;
    }
    int rc;
    size_t skipped = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        auto space = static_cast<uint8_t>(sqlite3_column_int(st, 0));
        auto text = [&](int col) {
            // The text is fetched before its length, because the fetch may convert it and change
            // the byte count. The view lasts only until the next step, so what is kept gets
            // copied.
            const unsigned char* t = sqlite3_column_text(st, col);
            return std::string_view(t ? reinterpret_cast<const char*>(t) : "",
                                    static_cast<size_t>(sqlite3_column_bytes(st, col)));
        };
        std::string key(text(1)), subKey(text(2));
        auto kind = static_cast<StoredKind>(sqlite3_column_int(st, 3));
        int type = sqlite3_column_type(st, 4);
        StoredSlotValue value;
        value.kind = kind;
        // Starts false for a NULL value, and each case can only lower it, so a row counts only if
        // its SQLite type fits its kind.
        bool ok = type != SQLITE_NULL;
        switch (kind) {
            case StoredKind::Int:
            case StoredKind::Bool:
            case StoredKind::Long:
                ok = ok && type == SQLITE_INTEGER;
                value.data = static_cast<int64_t>(sqlite3_column_int64(st, 4));
                break;
            case StoredKind::Float:
                // An integer is accepted for a float as well and is read as a double.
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
            default: ok = false;
        }
        // The row stays in the file and is replaced when the same key is next put and saved.
        if (!ok) {
            ++skipped;
            continue;
        }
        // Loaded slots are present and not dirty, so a Save right after loading has nothing to
        // write.
        m_slots.insert_or_assign(SlotKey{space, std::move(key), std::move(subKey)},
                                 Slot{std::move(value), true, false});
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        m_lastOpenCode = sqlite3_extended_errcode(m_db);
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

// Renames the database so a new one can take its place. Only the rename of the main file decides
// the result; the journal files may not exist, so their errors are ignored.
bool StoredValueStore::SetAside(const std::string& reason) {
    std::error_code ec;
    std::string aside = m_path + ".corrupt-" + TimeStamp();
    // A name already taken within the same second gets "-1", then "-2", until a free one is found.
    for (int n = 1; std::filesystem::exists(aside, ec); ++n)
        aside = m_path + ".corrupt-" + TimeStamp() + "-" + std::to_string(n);
    std::filesystem::rename(m_path, aside, ec);
    if (ec) return false;
    // A journal belongs to the file it was written for: it goes along, the shared
    // memory index is rebuilt.
    std::filesystem::rename(m_path + "-wal", aside + "-wal", ec);
    std::filesystem::remove(m_path + "-shm", ec);
    m_setAsidePath = aside;
    Log::Error("Stored values at '" + m_path + "' could not be used (" + reason + "); moved to '" + aside +
               "'; starting from defaults");
    return true;
}

// Statements are finalized before the connection closes, as sqlite3_close_v2 would otherwise keep
// it alive until they are. The pointers are nulled, so calling this again does nothing.
void StoredValueStore::CloseDb() {
    if (m_upsert) sqlite3_finalize(m_upsert);
    if (m_delete) sqlite3_finalize(m_delete);
    m_upsert = m_delete = nullptr;
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

// Both containers are cleared together because m_dirty points into m_slots.
void StoredValueStore::Close() {
    CloseDb();
    m_slots.clear();
    m_dirty.clear();
}

// Null for a key that was never set and for one erased but not yet saved. The pointer leads into
// the map, so a later Put to the same key changes what it shows.
const StoredSlotValue* StoredValueStore::Find(StoredSpace space, std::string_view key, std::string_view subKey) const {
    auto it = m_slots.find(SlotView{static_cast<uint8_t>(space), key, subKey});
    if (it == m_slots.end() || !it->second.present) return nullptr;
    return &it->second.value;
}

// The flag keeps a slot in m_dirty once, so three Puts to one key cost a single write of the last
// value.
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
    // A key erased and put again before a Save is revived here and ends up as one upsert.
    it->second.present = true;
    MarkDirty(*it);
}

void StoredValueStore::Erase(StoredSpace space, std::string_view key, std::string_view subKey) {
    auto it = m_slots.find(SlotView{static_cast<uint8_t>(space), key, subKey});
    if (it == m_slots.end() || !it->second.present) return;
    // The node stays in the map as a marker, so Save knows which row to delete and the pointer in
    // m_dirty stays valid; Save removes it after the commit.
    it->second.present = false;
    MarkDirty(*it);
}

// Writes every pending slot in one transaction, so the file gets all of them or none. With no
// database the loops below still clear the flags and it returns true.
bool StoredValueStore::Save() {
    if (m_dirty.empty()) return true;
    if (m_db) {
        std::string reason;
        // IMMEDIATE takes the write lock up front, so a lock held by another process shows here
        // and not after some rows.
        bool ok = Exec(m_db, "BEGIN IMMEDIATE", reason);
        for (size_t i = 0; ok && i < m_dirty.size(); ++i) {
            const SlotKey& key = m_dirty[i]->first;
            const Slot& slot = m_dirty[i]->second;
            sqlite3_stmt* st = slot.present ? m_upsert : m_delete;
            // The statements are shared between rows, so the previous row's state and bindings are
            // cleared first.
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            sqlite3_bind_int(st, 1, key.space);
            BindText(st, 2, key.key);
            BindText(st, 3, key.subKey);
            if (slot.present) {
                // Plain values have a fixed bucket. For the others m_bucketOf is asked at each
                // write, so a row takes on its key's current bucket; with no function set, the
                // bucket is empty.
                std::string bucket = key.space == static_cast<uint8_t>(StoredSpace::Plain) ? PLAIN_BUCKET
                                     : m_bucketOf                                          ? m_bucketOf(key.key)
                                                                                           : std::string();
                BindText(st, 4, bucket);
                sqlite3_bind_int(st, 5, static_cast<int>(slot.value.kind));
                // The bound type follows the variant's content: flags and both integer kinds go in
                // as integers, lists and dictionaries as JSON text.
                std::visit(
                    [&](const auto& v) {
                        using V = std::decay_t<decltype(v)>;
                        if constexpr (std::is_same_v<V, int64_t>)
                            sqlite3_bind_int64(st, 6, v);
                        else if constexpr (std::is_same_v<V, double>)
                            sqlite3_bind_double(st, 6, v);
                        else if constexpr (std::is_same_v<V, std::string>)
                            BindText(st, 6, v);
                        else if constexpr (std::is_same_v<V, ScalarList>)
                            BindText(st, 6, EncodeList(v));
                        else
                            BindText(st, 6, EncodePairs(v));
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
            m_lastSaveError = "saving stored values to '" + m_path + "' failed: " + reason;
            Log::Error(m_lastSaveError);
            return false;
        }
    }
    m_lastSaveError.clear();
    // Flags are cleared only after the commit, and in a loop of their own, before any node is
    // erased.
    for (auto* node : m_dirty) node->second.dirty = false;
    for (auto* node : m_dirty) {
        if (node->second.present) continue;
        const SlotKey& k = node->first;
        // The view borrows the node's own strings, which is fine because erase gets the iterator
        // that find has already returned.
        m_slots.erase(m_slots.find(SlotView{k.space, k.key, k.subKey}));
    }
    m_dirty.clear();
    return true;
}

}  // namespace engine
