/*
 * Checks what the key and sub-key store promises its callers, from single values to lists and
 * dictionaries. Writes go to memory and reads are answered from there; SaveBucketData or an
 * orderly Close carries them to the database, and Reopen loads them again. Tests of lasting values
 * therefore write, save, reopen and read, while those about the file itself query it on a separate
 * connection. The plain key-value store is covered too, with its stricter rule on types.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "orvane_test_support.h"
#include "platform/publisher/orvane.h"

namespace {

using engine::Orvane;
using engine::OrvaneCore;
using publisher_testing::OrvaneDirTest;

class StoredValuesTest : public OrvaneDirTest {};

// One write and the check of what a later read gives, for every stored kind.
struct RoundTrip {
    const char* name;
    // Both functions take the core and the sub-key as arguments, so one case can be run against
    // several slots and again after the store has been reopened.
    std::function<void(OrvaneCore&, const std::string&)> write;
    std::function<void(OrvaneCore&, const std::string&)> check;
};

// The table is built once, on first use, and shared by reference. Each case has its own key, so
// all of them can be written before any is checked. The scalar checks pass a default that differs
// from the written value, so a lost write can't go unnoticed.
const std::vector<RoundTrip>& RoundTrips() {
    static const std::vector<RoundTrip> cases = {
        {"int", [](OrvaneCore& c, const std::string& s) { c.SetInt("k_int", -123456, s); },
         [](OrvaneCore& c, const std::string& s) { EXPECT_EQ(c.GetInt("k_int", 7, s), -123456); }},
        {"float", [](OrvaneCore& c, const std::string& s) { c.SetFloat("k_float", 0.1f, s); },
         [](OrvaneCore& c, const std::string& s) { EXPECT_EQ(c.GetFloat("k_float", 7.0f, s), 0.1f); }},
        {"bool", [](OrvaneCore& c, const std::string& s) { c.SetBool("k_bool", true, s); },
         [](OrvaneCore& c, const std::string& s) { EXPECT_TRUE(c.GetBool("k_bool", false, s)); }},
        {"long", [](OrvaneCore& c, const std::string& s) { c.SetLong("k_long", INT64_MIN + 1, s); },
         [](OrvaneCore& c, const std::string& s) { EXPECT_EQ(c.GetLong("k_long", 7, s), INT64_MIN + 1); }},
        {"string", [](OrvaneCore& c, const std::string& s) { c.SetString("k_str", "caf\xc3\xa9 \"x\"\n'y'", s); },
         [](OrvaneCore& c, const std::string& s) {
             EXPECT_EQ(c.GetString("k_str", "d", s), "caf\xc3\xa9 \"x\"\n'y'");
         }},
        {"empty string", [](OrvaneCore& c, const std::string& s) { c.SetString("k_empty", "", s); },
         [](OrvaneCore& c, const std::string& s) {
             EXPECT_TRUE(c.HasKey("k_empty", s));
             EXPECT_EQ(c.GetString("k_empty", "d", s), "");
         }},
        {"string list",
         [](OrvaneCore& c, const std::string& s) {
             // An empty element, a comma, and brackets with quotes would be lost or split if the
             // elements were simply joined without escaping.
             c.SetList<std::string>("k_slist", {"hat", "", "a,b", "[\"q\"]"}, s);
         },
         [](OrvaneCore& c, const std::string& s) {
             EXPECT_EQ(c.GetList<std::string>("k_slist", s), (std::vector<std::string>{"hat", "", "a,b", "[\"q\"]"}));
         }},
        {"int list",
         [](OrvaneCore& c, const std::string& s) {
             c.SetList<int>("k_ilist", {3, -1, 0}, s);
         },
         [](OrvaneCore& c, const std::string& s) {
             EXPECT_EQ(c.GetList<int>("k_ilist", s), (std::vector<int>{3, -1, 0}));
         }},
        {"float list",
         [](OrvaneCore& c, const std::string& s) {
             c.SetList<float>("k_flist", {1.0f, 0.25f}, s);
         },
         [](OrvaneCore& c, const std::string& s) {
             EXPECT_EQ(c.GetList<float>("k_flist", s), (std::vector<float>{1.0f, 0.25f}));
         }},
        {"long and bool lists",
         [](OrvaneCore& c, const std::string& s) {
             // INT64_MAX has no exact double, so this fails if list elements pass through floating
             // point on their way to the file or back.
             c.SetList<int64_t>("k_llist", {INT64_MAX, 5}, s);
             c.SetList<bool>("k_blist", {true, false}, s);
         },
         [](OrvaneCore& c, const std::string& s) {
             EXPECT_EQ(c.GetList<int64_t>("k_llist", s), (std::vector<int64_t>{INT64_MAX, 5}));
             EXPECT_EQ(c.GetList<bool>("k_blist", s), (std::vector<bool>{true, false}));
         }},
        {"empty list", [](OrvaneCore& c, const std::string& s) { c.SetList<int>("k_elist", {}, s); },
         [](OrvaneCore& c, const std::string& s) {
             // A missing list also reads as empty, so HasKey is what tells a stored empty list
             // from one that was never written.
             EXPECT_TRUE(c.HasKey("k_elist", s));
             EXPECT_TRUE(c.GetList<int>("k_elist", s).empty());
         }},
        {"string to int dictionary",
         [](OrvaneCore& c, const std::string& s) {
             // The zero entry must survive as an entry and not be dropped as if it were a default.
             c.SetDictionary<std::string, int>("k_dict", {{"capacity", 3}, {"speed", 0}}, s);
         },
         [](OrvaneCore& c, const std::string& s) {
             EXPECT_EQ((c.GetDictionary<std::string, int>("k_dict", s)),
                       (std::map<std::string, int>{{"capacity", 3}, {"speed", 0}}));
         }},
        {"int to float dictionary",
         [](OrvaneCore& c, const std::string& s) {
             c.SetDictionary<int, float>("k_dict2", {{-2, 0.5f}, {9, 2.0f}}, s);
         },
         [](OrvaneCore& c, const std::string& s) {
             EXPECT_EQ((c.GetDictionary<int, float>("k_dict2", s)), (std::map<int, float>{{-2, 0.5f}, {9, 2.0f}}));
         }},
    };
    return cases;
}

TEST_F(StoredValuesTest, EveryKindRoundTripsWithAndWithoutSubKeyAcrossReopen) {
    for (const std::string subKey : {"", "coins"}) {
        // All cases are written under both sub-keys before anything is read, so a write landing in
        // the other sub-key's slot would be seen.
        for (const auto& c : RoundTrips()) c.write(Orvane::Core(), subKey);
    }
    Orvane::Core().SaveBucketData();
    // After this the values come from the file, so the checks below test the stored form and not
    // just the memory copy.
    Reopen();
    ASSERT_TRUE(Orvane::IsPersistent());
    for (const std::string subKey : {"", "coins"}) {
        for (const auto& c : RoundTrips()) {
            SCOPED_TRACE(std::string(c.name) + " sub-key '" + subKey + "'");
            c.check(Orvane::Core(), subKey);
        }
    }
    EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST_F(StoredValuesTest, MissingSlotsReadAsTheCallersDefault) {
    OrvaneCore& core = Orvane::Core();
    EXPECT_EQ(core.GetInt("never", 42), 42);
    EXPECT_EQ(core.GetFloat("never", 1.5f), 1.5f);
    EXPECT_TRUE(core.GetBool("never", true));
    EXPECT_EQ(core.GetLong("never", -9), -9);
    EXPECT_EQ(core.GetString("never", "dflt"), "dflt");
    EXPECT_TRUE(core.GetList<std::string>("never").empty());
    EXPECT_TRUE((core.GetDictionary<std::string, int>("never").empty()));
    // Asked last on purpose: the reads above must not have created the slot by storing their
    // defaults.
    EXPECT_FALSE(core.HasKey("never"));
}

TEST_F(StoredValuesTest, KeyWithoutSubKeyAndWithSubKeyAreDifferentSlots) {
    OrvaneCore& core = Orvane::Core();
    core.SetLong("simple_bank_money", 10);
    core.SetLong("simple_bank_money", 20, "gems");
    EXPECT_EQ(core.GetLong("simple_bank_money", 0), 10);
    EXPECT_EQ(core.GetLong("simple_bank_money", 0, "gems"), 20);
    // A sub-key with no slot of its own gives the caller's default and does not fall back to the
    // 10 held under the bare key.
    EXPECT_EQ(core.GetLong("simple_bank_money", -1, "coins"), -1);
    core.DeleteKey("simple_bank_money", "gems");
    EXPECT_EQ(core.GetLong("simple_bank_money", 0), 10);
    EXPECT_FALSE(core.HasKey("simple_bank_money", "gems"));
}

TEST_F(StoredValuesTest, SubKeysAndKeysFullOfQuotesAndSemicolonsStayData) {
    // The same text serves as key, value and sub-key. Pasted into a statement, its quotes would
    // end the literal and the rest would run as SQL.
    const std::string hostile = "x'); DROP TABLE stored_values; --\"; DELETE FROM stored_values WHERE '1'='1";
    OrvaneCore& core = Orvane::Core();
    core.SetInt("normal", 1);
    core.SetString(hostile, hostile, hostile);
    core.SetInt("upgrade_manager_upgrade", 5, hostile);
    // This save puts both rows with the awkward sub-key on disk, so the delete that follows has a
    // real row to find and must match it exactly.
    core.SaveBucketData();
    core.DeleteKey("upgrade_manager_upgrade", hostile);
    core.SaveBucketData();
    Reopen();
    EXPECT_EQ(Orvane::Core().GetInt("normal", 0), 1);
    EXPECT_EQ(Orvane::Core().GetString(hostile, "", hostile), hostile);
    EXPECT_FALSE(Orvane::Core().HasKey("upgrade_manager_upgrade", hostile));
    // Query takes plain SQL, so each quote in the sub-key is doubled by hand here. Two rows were
    // saved with it and one was deleted, which leaves a count of 1.
    auto rows = publisher_testing::Query(DbPath(),
                                         "SELECT count(*) FROM stored_values WHERE sub_key = 'x'');"
                                         " DROP TABLE stored_values; --\"; DELETE FROM stored_values WHERE "
                                         "''1''=''1'");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], "1");
}

TEST_F(StoredValuesTest, DeletedSlotsStayDeletedAfterReopen) {
    Orvane::Core().SetInt("progress_manager_level", 4);
    // The row has to be on disk first; otherwise the delete would have nothing to remove from the
    // file and the test would prove little.
    Orvane::Core().SaveBucketData();
    Orvane::Core().DeleteKey("progress_manager_level");
    Orvane::Core().SaveBucketData();
    Reopen();
    EXPECT_FALSE(Orvane::Core().HasKey("progress_manager_level"));
    EXPECT_EQ(Orvane::Core().GetInt("progress_manager_level", -1), -1);
}

TEST_F(StoredValuesTest, DeleteThenWriteBeforeSaveKeepsTheNewValue) {
    Orvane::Core().SetInt("a", 1);
    Orvane::Core().SaveBucketData();
    Orvane::Core().DeleteKey("a");
    // The delete and the new write are both pending when the save comes. The later one must win;
    // if the save applied the delete last, the slot would be gone after reopening.
    Orvane::Core().SetInt("a", 2);
    Orvane::Core().SaveBucketData();
    Reopen();
    EXPECT_EQ(Orvane::Core().GetInt("a", 0), 2);
}

TEST_F(StoredValuesTest, NumericSlotsReadAcrossNumericKindsAndOtherMismatchesGiveTheDefault) {
    OrvaneCore& core = Orvane::Core();
    core.SetInt("n", 3);
    core.SetFloat("f", -2.75f);
    core.SetString("s", "12");
    core.SetList<int>("l", {1});
    EXPECT_EQ(core.GetLong("n", 0), 3);
    EXPECT_EQ(core.GetFloat("n", 0.0f), 3.0f);
    // Any non-zero number reads as true, here 3.
    EXPECT_TRUE(core.GetBool("n", false));
    EXPECT_EQ(core.GetInt("f", 0), -2);  // truncated towards zero
    // Text is not parsed as a number: "12" is a string slot, so an int read gives the default 9.
    EXPECT_EQ(core.GetInt("s", 9), 9);
    EXPECT_EQ(core.GetString("n", "d"), "d");
    EXPECT_EQ(core.GetInt("l", 9), 9);
    // A list has no default argument, so a mismatch in element type, or a slot that is no list at
    // all, reads as empty.
    EXPECT_TRUE(core.GetList<std::string>("l").empty());  // elements of another type
    EXPECT_TRUE(core.GetList<int>("s").empty());
}

TEST_F(StoredValuesTest, ReadsComeFromMemoryEvenWhenTheFileIsGone) {
    Orvane::Core().SetInt("cached", 5);
    Orvane::Core().SaveBucketData();
    // The store is still open, so a read that went to the file could fail here; the value has to
    // come from memory.
    std::filesystem::remove(DbPath());
    EXPECT_EQ(Orvane::Core().GetInt("cached", 0), 5);
}

TEST_F(StoredValuesTest, UnsavedWritesAreNotOnDiskUntilSave) {
    Orvane::Core().SetInt("pending", 1);
    // Query also returns no rows when it can't open the file or prepare the statement, so the same
    // query after the save is what shows that this empty result meant an unwritten value.
    EXPECT_TRUE(publisher_testing::Query(DbPath(), "SELECT value FROM stored_values WHERE key = 'pending'").empty());
    Orvane::Core().SaveBucketData();
    EXPECT_EQ(publisher_testing::Query(DbPath(), "SELECT value FROM stored_values WHERE key = 'pending'"),
              std::vector<std::string>{"1"});
}

TEST_F(StoredValuesTest, TheFileUsesWriteAheadLoggingAndOurSchemaVersion) {
    Orvane::Core().SetInt("x", 1);
    Orvane::Core().SaveBucketData();
    // Write-ahead mode is recorded in the file itself, so Query's separate connection sees it too.
    // The version is the number that the open compares to recognise a file from a newer build.
    EXPECT_EQ(publisher_testing::Query(DbPath(), "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    EXPECT_EQ(publisher_testing::Query(DbPath(), "PRAGMA user_version"), std::vector<std::string>{"1"});
}

TEST_F(StoredValuesTest, PlainKeyValueStoreKeepsOneKindPerKeyApartFromBucketedSlots) {
    auto& plain = Orvane::Core().KeyValueStore();
    plain.SetString("Resource_game_bank", "123");
    plain.SetInt("flag", 2);
    // The same key goes into the bucketed store with another value, and the two must come back
    // apart: 2 from the plain store and 7 from this one.
    Orvane::Core().SetInt("flag", 7);
    plain.Save();
    Reopen();
    auto& reopened = Orvane::Core().KeyValueStore();
    EXPECT_EQ(reopened.GetString("Resource_game_bank", ""), "123");
    // The stored text is all digits, yet an int read gives the default.
    EXPECT_EQ(reopened.GetInt("Resource_game_bank", -1), -1);
    EXPECT_EQ(reopened.GetInt("flag", 0), 2);
    EXPECT_EQ(Orvane::Core().GetInt("flag", 0), 7);
    // Unlike a bucketed slot, where an int can be read as a float, the plain store does not
    // convert: the int 2 read as a float gives 0.5.
    EXPECT_EQ(reopened.GetFloat("flag", 0.5f), 0.5f);
    EXPECT_FALSE(reopened.HasKey("missing"));
}

TEST_F(StoredValuesTest, OrderlyCloseSavesPendingWrites) {
    Orvane::Core().SetInt("at_quit", 9);
    // No save is called, so the pending value reaches the file through Close alone. Pending writes
    // are lost when a process is killed, not when it shuts down in order.
    Orvane::Close();
    Reopen();
    EXPECT_EQ(Orvane::Core().GetInt("at_quit", 0), 9);
}

TEST(StoredValuesInMemory, WorkWithoutAnyFile) {
    engine::Orvane::OpenInMemory();
    EXPECT_FALSE(Orvane::IsPersistent());
    Orvane::Core().SetInt("x", 3);
    Orvane::Core().SaveBucketData();
    EXPECT_EQ(Orvane::Core().GetInt("x", 0), 3);
    // Opening in memory again starts from an empty store: the 3 is gone and the read gives the
    // default 0. Tests rely on this to leave nothing behind for the next one.
    engine::Orvane::OpenInMemory();
    EXPECT_EQ(Orvane::Core().GetInt("x", 0), 0);
}

}  // namespace
