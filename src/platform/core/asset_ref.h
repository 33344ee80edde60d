#pragma once
// A field that names another configuration asset by resource path:
//   "m_simpleList": "Levels/SimpleSceneList"
// The named asset is read into a T (a record with DescribeFields) while the field is
// read, so a missing or broken asset fails the load that names it, with both files in
// the message. Assets named by several fields are read once per file and type, and
// shared read-only; an empty string is a valid empty reference.
#include <map>
#include <memory>
#include <string>

#include "platform/core/field_codec.h"
#include "platform/core/resources.h"

namespace engine {

template <class T>
class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(std::shared_ptr<const T> value, std::string path = {})
        : m_path(std::move(path)), m_value(std::move(value)) {}

    const std::string& path() const { return m_path; }
    const T* get() const { return m_value.get(); }
    const T* operator->() const { return m_value.get(); }
    const T& operator*() const { return *m_value; }
    explicit operator bool() const { return m_value != nullptr; }

    // Reads the asset at path, or the cached copy. Null with error set when it cannot.
    static std::shared_ptr<const T> Load(const std::string& path, std::string& error) {
        auto& cache = Cache();
        // Keyed by file, not resource path: tools and tests move the asset root.
        const std::string file = Resources::FilePath(path);
        if (auto it = cache.find(file); it != cache.end()) return it->second;
        std::string parseError;
        AssetNode node = Resources::Load(path, &parseError);
        if (!parseError.empty()) {
            error = parseError;
            return nullptr;
        }
        if (!node.exists()) {
            error = "no asset '" + path + "' (" + Resources::FilePath(path) + ")";
            return nullptr;
        }
        auto value = std::make_shared<T>();
        LoadContext ctx(Resources::FilePath(path));
        if (!FieldCodec<T>::Read(node, *value, ctx)) {
            error = ctx.error();
            return nullptr;
        }
        cache[file] = value;
        return value;
    }
    // Tools and tests that rewrite assets start over.
    static void ClearCache() { Cache().clear(); }

private:
    static std::map<std::string, std::shared_ptr<const T>>& Cache() {
        static std::map<std::string, std::shared_ptr<const T>> cache;
        return cache;
    }

    std::string m_path;
    std::shared_ptr<const T> m_value;
};

template <class T>
struct FieldCodec<AssetRef<T>> {
    static bool Read(const AssetNode& n, AssetRef<T>& out, LoadContext& ctx) {
        if (!ExpectKind(n, n.IsString(), "a resource path string", ctx)) return false;
        std::string path = n.AsString();
        if (path.empty()) {
            out = AssetRef<T>();
            return true;
        }
        std::string error;
        auto value = AssetRef<T>::Load(path, error);
        if (!value) return ctx.Fail("referenced asset '" + path + "': " + error);
        out = AssetRef<T>(std::move(value), std::move(path));
        return true;
    }
};

}  // namespace engine
