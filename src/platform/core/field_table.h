#pragma once
// The editor fields of a component or plain record: a name per field and how to
// read it. A type lists its fields once in
//   static void DescribeFields(engine::FieldTable<T>& t) { t.Field("m_speed", &T::m_speed); }
// and assets then set them by name; unknown names are errors, absent ones keep defaults,
// except fields declared with RequiredField: those must be present, not null and, for
// lists and curves, not empty.
#include <concepts>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/field_codec.h"

namespace engine {

template <class Owner>
class FieldTable {
public:
    using Reader = std::function<bool(Owner&, const AssetNode&, LoadContext&)>;
    struct Entry {
        std::string name;
        Reader read;
        bool required = false;
    };

    template <class M>
    FieldTable& Field(std::string name, M Owner::*member) {
        m_entries.push_back({std::move(name), [member](Owner& o, const AssetNode& n, LoadContext& ctx) {
                                 return FieldCodec<M>::Read(n, o.*member, ctx);
                             }});
        return *this;
    }
    // A field the asset must give: present, not null, and not an empty list or curve.
    template <class M>
    FieldTable& RequiredField(std::string name, M Owner::*member) {
        m_entries.push_back({std::move(name),
                             [member](Owner& o, const AssetNode& n, LoadContext& ctx) {
                                 if (n.IsNull()) return ctx.Fail("must be set, got null");
                                 if (!FieldCodec<M>::Read(n, o.*member, ctx)) return false;
                                 if (IsEmptyFieldValue(o.*member)) return ctx.Fail("must not be empty");
                                 return true;
                             },
                             true});
        return *this;
    }
    // A number that must lie in [min, max]; the message names both limits.
    template <class M>
    requires std::is_arithmetic_v<M> FieldTable& Field(std::string name, M Owner::*member, M min, M max) {
        m_entries.push_back({std::move(name), [member, min, max](Owner& o, const AssetNode& n, LoadContext& ctx) {
                                 return ReadInRange(n, o.*member, min, max, ctx);
                             }});
        return *this;
    }
    // A field read by hand, for values that need more than a member assignment.
    FieldTable& Custom(std::string name, Reader reader) {
        m_entries.push_back({std::move(name), std::move(reader)});
        return *this;
    }
    // Adds the fields of a base type.
    template <class Base>
    FieldTable& Inherit() {
        FieldTable<Base> base;
        Base::DescribeFields(base);
        for (auto& e : base.entries()) {
            m_entries.push_back({e.name, [read = e.read](Owner& o, const AssetNode& n, LoadContext& ctx) {
                                     return read(static_cast<Base&>(o), n, ctx);
                                 }});
        }
        return *this;
    }

    const std::vector<Entry>& entries() const { return m_entries; }
    const Entry* Find(std::string_view name) const {
        for (const auto& e : m_entries) {
            if (e.name == name) return &e;
        }
        return nullptr;
    }

    // Reads every member of obj except the reserved keys into target.
    bool ReadObject(const AssetNode& obj, Owner& target, LoadContext& ctx,
                    std::initializer_list<std::string_view> reserved = {}) const {
        std::string outerField = ctx.field;
        for (const std::string& key : obj.Keys()) {
            bool skip = false;
            for (auto r : reserved) skip = skip || key == r;
            if (skip) continue;
            ctx.field = outerField.empty() ? key : outerField + "." + key;
            const Entry* e = Find(key);
            if (!e) return ctx.Fail("unknown field");
            if (!e->read(target, obj[key], ctx)) return false;
        }
        for (const Entry& e : m_entries) {
            if (!e.required || obj[e.name].exists()) continue;
            ctx.field = outerField.empty() ? e.name : outerField + "." + e.name;
            return ctx.Fail("missing required field");
        }
        ctx.field = outerField;
        return true;
    }

private:
    template <class M>
    static bool IsEmptyFieldValue(const M& value) {
        if constexpr (requires { value.keys().empty(); }) {
            return value.keys().empty();
        } else if constexpr (requires { value.empty(); }) {
            return value.empty();
        } else {
            return false;
        }
    }

    std::vector<Entry> m_entries;
};

template <class T>
concept HasFieldTable = requires(FieldTable<T>& t) {
    T::DescribeFields(t);
};

// Plain records with a field table are read from JSON objects.
template <class T>
struct FieldCodec<T, std::enable_if_t<HasFieldTable<T> && !std::is_base_of_v<Object, T>>> {
    static bool Read(const AssetNode& n, T& out, LoadContext& ctx) {
        if (!ExpectKind(n, n.IsObject(), "an object", ctx)) return false;
        static const FieldTable<T> table = [] {
            FieldTable<T> t;
            T::DescribeFields(t);
            return t;
        }();
        if (!table.ReadObject(n, out, ctx)) return false;
        // A record that has rules beyond its fields' types (a required id, a value
        // that must not be negative) checks them once it is whole.
        if constexpr (requires {
                          { out.Validate(ctx) } -> std::convertible_to<bool>;
                      })
            return out.Validate(ctx);
        return true;
    }
};

}  // namespace engine
