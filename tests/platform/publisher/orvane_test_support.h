#pragma once
// A temporary data directory per test, with the publisher layer opened on it, and
// a few file helpers for looking at what the layer wrote.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/publisher/orvane.h"
#include "support/temp_dir.h"

namespace publisher_testing {

using TempDir = testing_support::TempDir;

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) == 0) out.push_back(e.path().string());
    }
    return out;
}

// Runs a query straight on a database file, bypassing the layer; returns the first
// column of every row as text.
inline std::vector<std::string> Query(const std::string& dbPath, const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            rows.emplace_back(t ? reinterpret_cast<const char*>(t) : "<null>");
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

class OrvaneDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::SetInfoEcho(false);
        engine::Log::ClearErrors();
        ASSERT_FALSE(dir.path().empty());
        engine::Orvane::Open(dir.path());
    }
    void TearDown() override {
        engine::Orvane::OpenInMemory();
        engine::Log::SetEcho(true);
    }
    void Reopen() { engine::Orvane::Open(dir.path()); }
    std::string DbPath() const { return dir.File(engine::Orvane::DATABASE_FILE); }

    TempDir dir;
};

}  // namespace publisher_testing
