/*
 * Exercises how GenericConfig finds, loads and caches one instance per config type, and how it
 * reports failure. Tests write JSON under a temporary resource root and call Instance(), which
 * tries the root and then the Configs folder, keeps what it loads, and on failure returns null,
 * logs an error and leaves the reason in LoadError(). The resource root, the error log and the
 * cached instances are static state shared by the whole process, so the fixture sets them up
 * before each test and puts them back afterwards.
 */
#include "flow/config/generic_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "flow/config/config_params.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"

namespace config_probe {
// A second configuration type, in a namespace, with its own cache.
class ProbeConfig : public ZBGameplay::GenericConfig<ProbeConfig> {
public:
    int m_value = 0;
    // Maps the JSON key to the member, which is how the loader fills a config of this type.
    static void DescribeFields(engine::FieldTable<ProbeConfig>& t) { t.Field("m_value", &ProbeConfig::m_value); }
};
}  // namespace config_probe

// Forwards to ValidateDirectory of the chosen config type, so the tests can call it without
// loading a config.
struct GenericConfigTestAccess {
    template <class T>
    static void ValidateDirectory(const std::string& directory) {
        ZBGameplay::GenericConfig<T>::ValidateDirectory(directory);
    }
};

namespace {

namespace fs = std::filesystem;
using config_probe::ProbeConfig;

// Each test gets an empty asset root of its own; the real root and a fresh cache are
// restored afterwards so later tests load the shipped asset again.
class ConfigLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoot = engine::Resources::Root();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name together keep parallel runs and neighbouring tests out of each
        // other's folder.
        root = fs::temp_directory_path() / ("aislemob_config_" + std::to_string(::getpid()) + "_" + info->name());
        // A run that died may have left a folder of the same name, since process ids are reused.
        fs::remove_all(root);
        fs::create_directories(root);
        engine::Resources::SetRoot(root.string());
        // Many of these tests provoke errors on purpose. They are still recorded for the checks,
        // just not printed.
        engine::Log::SetEcho(false);
        engine::Log::ClearErrors();
        ConfigParams::ResetInstance();
        ProbeConfig::ResetInstance();
    }
    void TearDown() override {
        // The instances were loaded from the temporary root, so they must go or later tests would
        // read them from the cache.
        ConfigParams::ResetInstance();
        ProbeConfig::ResetInstance();
        engine::Resources::SetRoot(savedRoot);
        engine::Log::ClearErrors();
        engine::Log::SetEcho(true);
        fs::remove_all(root);
    }

    void Write(const std::string& resourcePath, const std::string& text) {
        // The extension is appended as text. Replacing the extension instead would cut
        // "config_probe.ProbeConfig" at its dot.
        fs::path file = root / (resourcePath + ".json");
        fs::create_directories(file.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and a read on the next line sees all of it.
        std::ofstream(file) << text;
    }
    // Builds the same path as Write, for finding the file's name in error messages.
    std::string FileOf(const std::string& resourcePath) const { return (root / (resourcePath + ".json")).string(); }

    std::string savedRoot;
    fs::path root;
};

TEST_F(ConfigLookupTest, RootAssetComesBeforeTheConfigsFolder) {
    Write("ConfigParams", R"({"m_sessionLength": 30})");
    Write("Configs/ConfigParams", R"({"m_sessionLength": 45})");
    const ConfigParams* config = ConfigParams::Instance();
    ASSERT_NE(config, nullptr);
    // Both files are valid and differ in value, so 30 instead of 45 shows which one was read.
    EXPECT_EQ(config->m_sessionLength, 30.0f);
    EXPECT_TRUE(ConfigParams::LoadError().empty());
}

TEST_F(ConfigLookupTest, ConfigsFolderIsSearchedSecond) {
    Write("Configs/ConfigParams", R"({"m_sessionLength": 45, "m_loopGame": true})");
    const ConfigParams* config = ConfigParams::Instance();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->m_sessionLength, 45.0f);
    EXPECT_TRUE(config->m_loopGame);
}

TEST_F(ConfigLookupTest, LaterReadsShareTheFirstAndNeverTouchResources) {
    Write("ConfigParams", R"({"initialCrowdSize": 12})");
    const ConfigParams* first = ConfigParams::Instance();
    ASSERT_NE(first, nullptr);
    // Change what the resources would give now: a cached read cannot notice.
    fs::remove_all(root);
    // The resources keep a cache of their own. With that emptied too, the config's own cache is
    // the one place the value can come from.
    engine::Resources::ClearCache();
    const ConfigParams* second = ConfigParams::Instance();
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->initialCrowdSize, 12);
    EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST_F(ConfigLookupTest, MissingAssetIsReportedAndLookedForAgainOnTheNextRead) {
    EXPECT_EQ(ConfigParams::Instance(), nullptr);
    const std::string& why = ConfigParams::LoadError();
    // The message has to name the asset and both places searched, so that a reader knows where to
    // put the file.
    EXPECT_NE(why.find("'ConfigParams'"), std::string::npos) << why;
    EXPECT_NE(why.find(FileOf("ConfigParams")), std::string::npos) << why;
    EXPECT_NE(why.find(FileOf("Configs/ConfigParams")), std::string::npos) << why;
    // One failed read logs one error, not one for each place searched.
    ASSERT_EQ(engine::Log::Errors().size(), 1u);
    EXPECT_EQ(engine::Log::Errors()[0], why);

    // Nothing was cached, so each read searches again: still missing is reported again...
    EXPECT_EQ(ConfigParams::Instance(), nullptr);
    EXPECT_EQ(engine::Log::Errors().size(), 2u);
    // ...and an asset that has appeared meanwhile is found and kept from then on.
    Write("Configs/ConfigParams", R"({"initialCrowdSize": 12})");
    // No ClearCache comes between the write and this read, so the earlier misses must not be
    // remembered by the resources either.
    const ConfigParams* found = ConfigParams::Instance();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->initialCrowdSize, 12);
    // A successful load clears the reason left by the failed reads.
    EXPECT_TRUE(ConfigParams::LoadError().empty());
    EXPECT_EQ(ConfigParams::Instance(), found);
    EXPECT_EQ(engine::Log::Errors().size(), 2u);
}

TEST_F(ConfigLookupTest, MalformedAssetNamesItsFileAndHidesNoOlderCopy) {
    // The newline in the text puts the missing value on the second line, which the reported
    // position must match.
    Write("ConfigParams", "{\"m_sessionLength\": 60,\n  \"m_loopGame\": }");
    Write("Configs/ConfigParams", R"({"m_sessionLength": 45})");
    // The copy in Configs is valid, yet the result is null: the search moves on when a file is
    // absent, not when it is broken.
    EXPECT_EQ(ConfigParams::Instance(), nullptr);
    const std::string& why = ConfigParams::LoadError();
    EXPECT_NE(why.find(FileOf("ConfigParams")), std::string::npos) << why;
    EXPECT_NE(why.find("line 2"), std::string::npos) << why;
    EXPECT_EQ(engine::Log::Errors().size(), 1u);
}

TEST_F(ConfigLookupTest, WrongValuesNameFileAndField) {
    // Each row holds one bad document, the field the message must name and a part of the
    // complaint. The large number is above 2147483647, the top of a 32-bit int, and the misspelt
    // key shows that unknown keys are refused, not skipped.
    const struct {
        const char* json;
        const char* field;
        const char* complaint;
    } cases[] = {
        {R"({"m_loopGame": 1})", "m_loopGame", "expected a boolean"},
        {R"({"m_coinsPerStack": 2.5})", "m_coinsPerStack", "expected an integer"},
        {R"({"m_sessionLength": "60"})", "m_sessionLength", "expected a number"},
        {R"({"m_spawnOrientationRange": [10]})", "m_spawnOrientationRange", "array of 2 numbers"},
        {R"({"initialCrowdSize": 3000000000})", "initialCrowdSize", "out of range"},
        {R"({"m_sessionLenght": 60})", "m_sessionLenght", "unknown field"},
        {R"([60, true])", "", "expected an object"},
    };
    for (const auto& c : cases) {
        // Adds the row's JSON to any failure message, since the rows share the same checks.
        SCOPED_TRACE(c.json);
        ConfigParams::ResetInstance();
        engine::Log::ClearErrors();
        Write("Configs/ConfigParams", c.json);
        // Each row rewrites the same file, so the resources must forget the previous row's content
        // before the next read.
        engine::Resources::ClearCache();
        EXPECT_EQ(ConfigParams::Instance(), nullptr);
        const std::string& why = ConfigParams::LoadError();
        EXPECT_NE(why.find(FileOf("Configs/ConfigParams")), std::string::npos) << why;
        // The row whose document is an array has no field to name, so its field is empty and this
        // check is passed over.
        if (*c.field) {
            EXPECT_NE(why.find(std::string("field '") + c.field + "'"), std::string::npos) << why;
        }
        EXPECT_NE(why.find(c.complaint), std::string::npos) << why;
        // The log was cleared at the start of the row, so this counts that row's report alone.
        EXPECT_EQ(engine::Log::Errors().size(), 1u);
    }
}

TEST_F(ConfigLookupTest, AbsentFieldsReadAsZero) {
    Write("ConfigParams", R"({"m_maxFOV": 75, "m_spawnOrientationRange": [-30, 30]})");
    const ConfigParams* config = ConfigParams::Instance();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->m_maxFOV, 75.0f);
    EXPECT_EQ(config->m_spawnOrientationRange, engine::Vector2(-30.0f, 30.0f));
    EXPECT_EQ(config->m_sessionLength, 0.0f);
    EXPECT_FALSE(config->m_loopGame);
    EXPECT_EQ(config->m_coinsPerStack, 0);
    // Leaving fields out is allowed and not reported, unlike a key the type does not know.
    EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST_F(ConfigLookupTest, SetInstanceReplacesTheCacheWithoutLoading) {
    auto replacement = std::make_unique<ConfigParams>();
    replacement->m_sessionLength = 5.0f;
    // Taken before the move, because the pointer in replacement is null once SetInstance has the
    // ownership.
    const ConfigParams* expected = replacement.get();
    ConfigParams::SetInstance(std::move(replacement));
    EXPECT_EQ(ConfigParams::Instance(), expected);  // the empty root would have failed
    EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST_F(ConfigLookupTest, SettingAnEmptyInstanceMakesTheNextReadLoad) {
    Write("ConfigParams", R"({"m_sessionLength": 30})");
    auto replacement = std::make_unique<ConfigParams>();
    replacement->m_sessionLength = 5.0f;
    ConfigParams::SetInstance(std::move(replacement));
    // The file says 30, so reading 5 proves that the replacement is used and the file is left
    // alone.
    ASSERT_EQ(ConfigParams::Instance()->m_sessionLength, 5.0f);
    // Null empties the cache instead of being handed out, so the next Instance() loads 30 from the
    // file.
    ConfigParams::SetInstance(nullptr);
    const ConfigParams* loaded = ConfigParams::Instance();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_sessionLength, 30.0f);
}

TEST_F(ConfigLookupTest, EachConfigTypeIsFoundByItsFullNameAndCachedApart) {
    // The asset name is the type's full name with a dot in place of the "::", and a type outside a
    // namespace has no prefix.
    EXPECT_EQ(ProbeConfig::AssetName(), "config_probe.ProbeConfig");
    EXPECT_EQ(ConfigParams::AssetName(), "ConfigParams");
    // One config goes into the Configs folder and the other into the root, so each type must run
    // its own search and keep its own result.
    Write("Configs/config_probe.ProbeConfig", R"({"m_value": 7})");
    Write("ConfigParams", R"({"initialCrowdSize": 12})");
    ASSERT_NE(ProbeConfig::Instance(), nullptr);
    EXPECT_EQ(ProbeConfig::Instance()->m_value, 7);
    ASSERT_NE(ConfigParams::Instance(), nullptr);
    EXPECT_EQ(ConfigParams::Instance()->initialCrowdSize, 12);
}

TEST_F(ConfigLookupTest, ValidateDirectoryCreatesMissingFolders) {
    // Three levels are missing at once, so parents have to be created as well.
    fs::path nested = root / "Editor" / "Resources" / "Configs";
    GenericConfigTestAccess::ValidateDirectory<ConfigParams>(nested.string());
    EXPECT_TRUE(fs::is_directory(nested));
    GenericConfigTestAccess::ValidateDirectory<ConfigParams>(nested.string());  // already there
    EXPECT_TRUE(engine::Log::Errors().empty());

    // Write adds the extension, which makes the file blocker.json.
    Write("blocker", "{}");  // a file where a folder should go
    // A folder cannot be created below a regular file, so this call has to fail, and the failure
    // is logged instead of thrown.
    GenericConfigTestAccess::ValidateDirectory<ConfigParams>((root / "blocker.json" / "sub").string());
    EXPECT_EQ(engine::Log::Errors().size(), 1u);
}

}  // namespace
