#pragma once
// Read-only view of one value of a parsed JSON asset, so code outside the engine
// never sees the JSON library.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AssetNode {
public:
    enum class Kind { Missing, Null, Bool, Integer, Number, String, Array, Object };

    AssetNode() = default;
    // Parses text; on failure returns a Missing node and sets error to "line L, column C: ...".
    static AssetNode Parse(const std::string& text, std::string* error);

    Kind kind() const;
    static const char* KindName(Kind kind);
    const char* kindName() const { return KindName(kind()); }
    bool exists() const { return kind() != Kind::Missing; }
    bool IsNull() const { return kind() == Kind::Null; }
    bool IsBool() const { return kind() == Kind::Bool; }
    bool IsNumber() const { return kind() == Kind::Integer || kind() == Kind::Number; }
    bool IsInteger() const;  // an integer, or a number with no fraction
    bool IsString() const { return kind() == Kind::String; }
    bool IsArray() const { return kind() == Kind::Array; }
    bool IsObject() const { return kind() == Kind::Object; }

    bool AsBool() const;
    double AsNumber() const;
    int64_t AsInt() const;   // truncated, held inside int64's range: check FitsInt64 first
    bool FitsInt64() const;  // an integer (or whole number) that int64_t holds
    std::string AsString() const;

    size_t size() const;                               // array elements or object members
    AssetNode operator[](size_t index) const;          // Missing when out of range
    AssetNode operator[](std::string_view key) const;  // Missing when absent
    bool Has(std::string_view key) const { return (*this)[key].exists(); }
    std::vector<std::string> Keys() const;  // object members in file order
    std::string Dump() const;

private:
    struct Data;
    AssetNode(std::shared_ptr<const Data> doc, const void* value) : m_doc(std::move(doc)), m_value(value) {}
    std::shared_ptr<const Data> m_doc;  // keeps the document alive
    const void* m_value = nullptr;
};

}  // namespace engine
