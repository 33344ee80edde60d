#pragma once
// The editor fields of a component or plain record: a name per field and how to
// read it. A type lists its fields once in
//   static void DescribeFields(engine::FieldTable<T>& t) { t.Field("m_speed", &T::m_speed); }
// and assets then set them by name; unknown names are errors, absent ones keep defaults,
// except fields declared with RequiredField: those must be present, not null and, for
// lists and curves, not empty.
#include <concepts>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/field_codec.h"

namespace engine {

// One field of a table. The reader takes the owner as an untyped pointer, so every
// table shares one entry type and one ReadObject loop (built once, in field_table.cpp)
// instead of a copy of each per owner type: that per-type code was most of what the
// component registration units spent compiling.
struct FieldEntry {
    using ErasedReader = std::function<bool(void*, const AssetNode&, LoadContext&)>;
    std::string name;
    ErasedReader readErased;
    bool required = false;

    // owner must be of the table's own type (not a base or a derived type).
    template <class Owner>
    bool read(Owner& owner, const AssetNode& n, LoadContext& ctx) const {
        return readErased(static_cast<void*>(&owner), n, ctx);
    }
};

namespace field_table_detail {
const FieldEntry* Find(const std::vector<FieldEntry>& entries, std::string_view name);
bool ReadObject(const std::vector<FieldEntry>& entries, const AssetNode& obj, void* target, LoadContext& ctx,
                std::initializer_list<std::string_view> reserved);
}  // namespace field_table_detail

template <class Owner>
class FieldTable {
public:
    using Reader = std::function<bool(Owner&, const AssetNode&, LoadContext&)>;
    using Entry = FieldEntry;

    template <class M>
    FieldTable& Field(std::string name, M Owner::*member) {
        m_entries.push_back({std::move(name), [member](void* o, const AssetNode& n, LoadContext& ctx) {
                                 return FieldCodec<M>::Read(n, static_cast<Owner*>(o)->*member, ctx);
                             }});
        return *this;
    }
    // A field the asset must give: present, not null, and not an empty list or curve.
    template <class M>
    FieldTable& RequiredField(std::string name, M Owner::*member) {
        m_entries.push_back({std::move(name),
                             [member](void* o, const AssetNode& n, LoadContext& ctx) {
                                 if (n.IsNull()) return ctx.Fail("must be set, got null");
                                 M& value = static_cast<Owner*>(o)->*member;
                                 if (!FieldCodec<M>::Read(n, value, ctx)) return false;
                                 if (IsEmptyFieldValue(value)) return ctx.Fail("must not be empty");
                                 return true;
                             },
                             true});
        return *this;
    }
    // A number that must lie in [min, max]; the message names both limits.
    template <class M>
    requires std::is_arithmetic_v<M> FieldTable& Field(std::string name, M Owner::*member, M min, M max) {
        m_entries.push_back({std::move(name), [member, min, max](void* o, const AssetNode& n, LoadContext& ctx) {
                                 return ReadInRange(n, static_cast<Owner*>(o)->*member, min, max, ctx);
                             }});
        return *this;
    }
    // A field read by hand, for values that need more than a member assignment.
    FieldTable& Custom(std::string name, Reader reader) {
        m_entries.push_back(
            {std::move(name), [reader = std::move(reader)](void* o, const AssetNode& n, LoadContext& ctx) {
                 return reader(*static_cast<Owner*>(o), n, ctx);
             }});
        return *this;
    }
    // Adds the fields of a base type.
    template <class Base>
    FieldTable& Inherit() {
        FieldTable<Base> base;
        Base::DescribeFields(base);
        for (auto& e : base.entries()) {
            // The base's readers take a pointer to the base part, which need not be where
            // the owner starts.
            m_entries.push_back({e.name, [read = e.readErased](void* o, const AssetNode& n, LoadContext& ctx) {
                                     return read(static_cast<void*>(static_cast<Base*>(static_cast<Owner*>(o))), n,
                                                 ctx);
                                 }});
        }
        return *this;
    }

    const std::vector<Entry>& entries() const { return m_entries; }
    const Entry* Find(std::string_view name) const { return field_table_detail::Find(m_entries, name); }

    // Reads every member of obj except the reserved keys into target.
    bool ReadObject(const AssetNode& obj, Owner& target, LoadContext& ctx,
                    std::initializer_list<std::string_view> reserved = {}) const {
        return field_table_detail::ReadObject(m_entries, obj, static_cast<void*>(&target), ctx, reserved);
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
