// Asset text written to break the loader: numbers past any type's range, colours
// that are not hexadecimal, nesting that would exhaust the stack. Each is refused
// with a message naming the field and the limit; nothing aborts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/anim/animator_controller.h"
#include "platform/core/asset_builder.h"
#include "platform/core/field_codec.h"
#include "platform/core/json_text.h"
#include "platform/core/resources.h"
#include "support/asset_root.h"
#include "support/test_mover.h"

namespace {

using testing_support::MoveMode;

// Runs one JSON value through the codec for T, which is deduced from out. Returns an empty string
// on success and otherwise the error. The caller owns out and can check that a failed read left it
// alone.
template <class T>
std::string ReadError(const std::string& text, T& out) {
    std::string parseError;
    engine::AssetNode node = engine::AssetNode::Parse(text, &parseError);
    // The prefix shows that the text was refused by the parser and did not reach the codec.
    if (!parseError.empty()) return "parse: " + parseError;
    engine::LoadContext ctx("Test.json");
    ctx.field = "f";
    if (engine::FieldCodec<T>::Read(node, out, ctx)) return "";
    return ctx.error();
}

TEST(HostileNumberTest, NumbersPastADoubleAreAParseErrorNotAnAbort) {
    // The largest double is about 1.8e308, so all three numbers overflow it. The nested ones make
    // sure that the whole document is refused and not just the inner value.
    for (const char* text : {"7e755", "[1e400]", "{\"a\": {\"b\": -1e400}}"}) {
        std::string error;
        engine::AssetNode node = engine::AssetNode::Parse(text, &error);
        EXPECT_FALSE(node.exists()) << text;
        EXPECT_NE(error.find("out of range"), std::string::npos) << text << " gave: " << error;
        EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    }
}

TEST(HostileNumberTest, IntegerFieldsNameTheirRange) {
    // 2147483648 is one more than the largest int. 18446744073709551615 is 2^64 - 1, too large
    // even for a signed 64-bit integer, so the range check must not go through a narrowing
    // conversion first.
    struct Case {
        const char* text;
        const char* fragment;
    } cases[] = {
        {"1e308", "value 1e+308 is out of range: integers from -2147483648 to 2147483647"},
        {"-1e308", "value -1e+308 is out of range"},
        {"2147483648", "value 2147483648 is out of range: integers from -2147483648 to 2147483647"},
        {"18446744073709551615", "is out of range: integers from -2147483648"},
        {"3e9", "value 3000000000 is out of range"},
    };
    for (const Case& c : cases) {
        // Starting from 7 makes a stray write visible, because a refused value must leave the
        // target as it was.
        int out = 7;
        const std::string error = ReadError(c.text, out);
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.text << " gave: " << error;
        EXPECT_NE(error.find("field 'f'"), std::string::npos) << error;
        EXPECT_EQ(out, 7) << c.text;
    }
    // The 64-bit limit is about 9.223e18, so 9.3e18 is just outside and 9.2e18 just inside.
    int64_t big = 0;
    EXPECT_NE(ReadError("9.3e18", big).find("integers from -9223372036854775808 to 9223372036854775807"),
              std::string::npos);
    EXPECT_EQ(ReadError("9.2e18", big), "");
    EXPECT_EQ(big, int64_t{9200000000000000000});
    int fine = 0;
    // A whole number written with an exponent is still a valid integer, so 2e3 reads as 2000.
    EXPECT_EQ(ReadError("2e3", fine), "");
    EXPECT_EQ(fine, 2000);
}

TEST(HostileNumberTest, FloatFieldsRefuseValuesPastAFloat) {
    float out = 1.0f;
    EXPECT_NE(ReadError("1e300", out).find("value 1e+300 is out of range: numbers from -3.40282346638529e+38"),
              std::string::npos);
    EXPECT_EQ(out, 1.0f);
    // The same text is fine for a double. The limit belongs to the type of the field and not to
    // the JSON number.
    double wide = 0.0;
    EXPECT_EQ(ReadError("1e300", wide), "");
}

TEST(HostileNumberTest, EnumNumbersMustFitTheUnderlyingType) {
    // Starts at Fast so that both outcomes can be seen: the refused 1e12 leaves it there, and the
    // accepted 0 changes it to Slow.
    MoveMode mode = MoveMode::Fast;
    EXPECT_NE(ReadError("1e12", mode).find("is out of range"), std::string::npos);
    EXPECT_EQ(mode, MoveMode::Fast);
    EXPECT_EQ(ReadError("0", mode), "");
    EXPECT_EQ(mode, MoveMode::Slow);
}

TEST(HostileNumberTest, AnimatorDefaultsNameTheirRange) {
    // Builds a minimal controller with one parameter, one layer and one state. The value goes in
    // without quotes, so it is read as a JSON number.
    auto controller = [](const std::string& type, const std::string& value) {
        return R"({"name": "T", "parameters": [{"name": "n", "type": ")" + type + R"(", "default": )" + value +
               R"(}], "layers": [{"name": "Base", "defaultState": "A", "states": [{"name": "A"}]}]})";
    };
    std::string error;
    EXPECT_EQ(engine::AnimatorController::Parse(controller("Int", "1e308"), "T.json", &error), nullptr);
    EXPECT_NE(error.find("expected an integer from -2147483648 to 2147483647 for an Int parameter, got 1e+308"),
              std::string::npos)
        << error;
    EXPECT_EQ(engine::AnimatorController::Parse(controller("Float", "1e300"), "T.json", &error), nullptr);
    EXPECT_NE(error.find("value 1e+300 is out of range"), std::string::npos) << error;
    // The same controller with a default of 12 must parse. This shows that the two failures above
    // came from the default value and not from the rest of the text.
    EXPECT_NE(engine::AnimatorController::Parse(controller("Int", "12"), "T.json", &error), nullptr) << error;
}

TEST(HostileColourTest, OnlyHexDigitsMakeAColour) {
    // Most of these have a valid length of 6 or 8 characters after the '#', so counting is not
    // enough. A strtol-style conversion would also accept the leading space, the signs and the 0x
    // prefix, so each character has to be checked as a hex digit.
    for (const char* text :
         {"\"#GGGGGG\"", "\"#12345G\"", "\"# 12345\"", "\"#-12345\"", "\"#0x1234\"", "\"#+1234567\""}) {
        engine::Color c{0.5f, 0.5f, 0.5f, 0.5f};
        const std::string error = ReadError(text, c);
        EXPECT_NE(error.find("expected a colour as \"#RRGGBB\""), std::string::npos) << text << " gave: " << error;
        EXPECT_EQ(c.r, 0.5f);
    }
    engine::Color c;
    // Six digits leave alpha at 1. FF gives 1.0 and 80 gives 128 / 255, about 0.502.
    EXPECT_EQ(ReadError("\"#FF8000\"", c), "");
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_NEAR(c.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    // With eight digits the last pair is alpha, and lower-case digits count as well.
    EXPECT_EQ(ReadError("\"#ff800080\"", c), "");
    EXPECT_NEAR(c.a, 128.0f / 255.0f, 1e-6f);
}

std::string DeepChildren(int depth) {
    std::string text;
    // Each level opens an object and an array, so a depth of 40 gives 81 nested brackets including
    // the leaf. Building the text in loops keeps this helper itself from recursing at a depth of
    // 100000.
    for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
    text += R"({"name": "Leaf"})";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}

TEST(HostileNestingTest, DepthIsMeasuredOutsideStrings) {
    // Only the outer object and the two arrays around the 1 count, which makes 3. The brackets
    // inside the string are text.
    EXPECT_EQ(engine::JsonText::NestingDepth(R"({"a": "[[[[{{{{", "b": [[1]]})", 1000), 3u);
    // The escaped quote does not end the string, so the brackets after it are still text and only
    // the outer array counts.
    EXPECT_EQ(engine::JsonText::NestingDepth(R"(["\"[[["])", 1000), 1u);
    EXPECT_EQ(engine::JsonText::NestingDepth("7", 1000), 0u);
}

// Writes hostile templates to one generated file and instantiates them in a real world, so parser,
// builder and error reporting are tested together.
class HostileAssetTest : public testing_support::AssetRootFixture {
protected:
    HostileAssetTest() : AssetRootFixture("core") {}
    void SetUp() override {
        AssetRootFixture::SetUp();
        testing_support::RegisterTestMover();
    }
    void TearDown() override {
        // The file and the cached copy both have to go, or a later test could still load the last
        // hostile template.
        std::remove(Path().c_str());
        engine::Resources::ClearCache();
        AssetRootFixture::TearDown();
    }
    static std::string Path() { return std::string(AISLEMOB_TEST_DATA_DIR) + "/core/Prefabs/Hostile.json"; }
    // Returns "built" on success and otherwise the error text, so one string comparison covers
    // either outcome. A failed build is also checked for objects left behind.
    std::string Instantiate(const std::string& text) {
        // Every call reuses the same path, so a cached template from the previous call must not be
        // served again.
        engine::Resources::ClearCache();
        FILE* f = std::fopen(Path().c_str(), "w");
        if (!f) return "cannot write " + Path();
        std::fputs(text.c_str(), f);
        std::fclose(f);
        std::string error;
        const size_t before = world->objectCount();
        engine::GameObject* go = engine::AssetBuilder::InstantiateTemplate(*world, "Prefabs/Hostile", nullptr, error);
        if (go) return "built";
        EXPECT_EQ(world->objectCount(), before);
        return error;
    }
};

TEST_F(HostileAssetTest, TemplatesWithHostileValuesFailNamingFileAndField) {
    // Column 63 is where 1e400 starts in the first text, counting from 1. The value 4294967296 is
    // 2^32, which would wrap to layer 0 if it were cut to 32 bits before the check. 1e300 fits a
    // double, so it passes the parser and has to be refused by the field.
    struct Case {
        std::string text;
        std::vector<const char*> fragments;
    } cases[] = {
        {R"({"name": "X", "components": [{"type": "TestMover", "m_speed": 1e400}]})",
         {"Prefabs/Hostile.json", "line 1, column 63", "the number 1e400 is out of range"}},
        {"7e755", {"Prefabs/Hostile.json", "out of range"}},
        {R"({"name": "X", "components": [{"type": "TestMover", "m_speed": 1e300}]})",
         {"field 'm_speed'", "value 1e+300 is out of range"}},
        {R"({"name": "X", "components": [{"type": "TestMover", "m_mode": 1e300}]})",
         {"field 'm_mode'", "out of range"}},
        {R"({"name": "X", "layer": 4294967296})", {"unknown layer 4294967296"}},
        {R"({"name": "X", "layer": 1e308})", {"unknown layer"}},
        {DeepChildren(100000), {"Prefabs/Hostile.json", "nest deeper than 100 levels"}},
    };
    for (const Case& c : cases) {
        const std::string error = Instantiate(c.text);
        for (const char* f : c.fragments) {
            // Only the first 80 characters are printed, because the deepest case runs to millions
            // of characters.
            EXPECT_NE(error.find(f), std::string::npos) << c.text.substr(0, 80) << " gave: " << error;
        }
    }
    // Nesting well inside the limit still builds.
    EXPECT_EQ(Instantiate(DeepChildren(40)), "built");
}

}  // namespace
