#pragma once
// Read-only configuration assets found by their type's name. A configuration type
// derives from GenericConfig of itself and lists its fields in DescribeFields:
//
//   class TuningValues : public ZBGameplay::GenericConfig<TuningValues> {
//   public:
//       float m_speed = 0.0f;
//       static void DescribeFields(engine::FieldTable<TuningValues>& t) { t.Field("m_speed", &TuningValues::m_speed); }
//   };
//   float speed = TuningValues::Instance()->m_speed;
//
// The first read of Instance looks for the asset "TuningValues" at the root of the
// resources, then for "Configs/TuningValues", and keeps a found asset for the rest of
// the process. The asset is one JSON object of field values; absent fields keep their
// zero value. A missing, malformed or wrongly typed asset is logged, naming the file
// and the field, and leaves Instance null; as nothing is cached, the next read looks
// again (a tool that has just written the asset finds it). Every reader needs the
// values, so start-up checks Instance once and stops with LoadError as the reason.
//
// Main thread only.
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <typeinfo>

#include "platform/core/field_table.h"
#include "platform/core/load_context.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/type_name.h"

struct GenericConfigTestAccess;

namespace ZBGameplay {

template <class T>
class GenericConfig {
public:
    // The cached asset, loaded when there is none yet; nullptr when it could not be loaded.
    static const T* Instance() {
        if (!s_instance) {
            Load();
            if (!s_instance) CreateConfig();
        }
        return s_instance.get();
    }
    // Replaces the cached asset; later reads return it without loading anything. An
    // empty one empties the cache, so the next read loads again.
    static void SetInstance(std::unique_ptr<T> instance) {
        s_instance = std::move(instance);
        s_loadError.clear();
    }
    // Forgets the cached asset so the next read loads again (tools and tests, after
    // they change the asset root).
    static void ResetInstance() { SetInstance(nullptr); }
    // Why the last load gave nothing; empty after a successful load or before the first.
    static const std::string& LoadError() { return s_loadError; }

    // The resource name of the asset: T's full type name, namespaces joined by ".".
    static std::string AssetName() {
        const std::string qualified = engine::DemangledTypeName(typeid(T));
        std::string name;
        name.reserve(qualified.size());
        for (size_t i = 0; i < qualified.size(); ++i) {
            if (qualified.compare(i, 2, "::") == 0) {
                name += '.';
                ++i;
            } else {
                name += qualified[i];
            }
        }
        return name;
    }

protected:
    GenericConfig() = default;

private:
    friend struct ::GenericConfigTestAccess;

    static constexpr const char* CONFIG_LOCATION_OLD = "Configs";

    static void Load() {
        s_instance.reset();
        s_loadError.clear();
        const std::string name = AssetName();
        const std::string paths[] = {name, std::string(CONFIG_LOCATION_OLD) + "/" + name};
        for (const std::string& path : paths) {
            std::string error;
            engine::AssetNode node = engine::Resources::Load(path, &error);
            // A broken asset is not skipped in favour of an older copy: that would hide it.
            if (!error.empty()) return Fail(error);
            if (!node.exists()) continue;
            auto config = std::make_unique<T>();
            engine::LoadContext ctx(engine::Resources::FilePath(path));
            if (!engine::FieldCodec<T>::Read(node, *config, ctx)) return Fail(ctx.error());
            WarnAboutAbsentFields(node, ctx.file());
            s_instance = std::move(config);
            return;
        }
        Fail("no configuration asset '" + name + "': neither " + engine::Resources::FilePath(paths[0]) + " nor " +
             engine::Resources::FilePath(paths[1]) + " exists");
    }

    // Creating a fresh asset belongs to the editor; the running game has nothing to create.
    static void CreateConfig() {}

    // Prepares the editor's asset folder.
    static void ValidateDirectory(const std::string& directory) {
        std::error_code ec;
        if (std::filesystem::is_directory(directory, ec)) return;
        std::filesystem::create_directories(directory, ec);
        if (ec) engine::Log::Error("cannot create directory '" + directory + "': " + ec.message());
    }

    static void Fail(const std::string& message) {
        s_loadError = message;
        engine::Log::Error(message);
    }

    // Absent fields read as zero, which is legal but rarely meant.
    static void WarnAboutAbsentFields(const engine::AssetNode& node, const std::string& file) {
        engine::FieldTable<T> table;
        T::DescribeFields(table);
        std::string absent;
        for (const auto& entry : table.entries()) {
            if (!node.Has(entry.name)) absent += (absent.empty() ? "" : ", ") + entry.name;
        }
        if (!absent.empty()) engine::Log::Warning(file + ": fields absent, read as zero: " + absent);
    }

    static inline std::unique_ptr<T> s_instance;
    static inline std::string s_loadError;
};

}  // namespace ZBGameplay
