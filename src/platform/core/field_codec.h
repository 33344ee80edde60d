#pragma once
// How an editor field of each type is read from an asset. A type gets a codec by
// specialising FieldCodec<T> with
//   static bool Read(const AssetNode& node, T& out, LoadContext& ctx);
// which reports a wrong value through ctx.Fail and returns false.
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/asset_node.h"
#include "platform/core/checked_number.h"
#include "platform/core/color.h"
#include "platform/core/game_object.h"
#include "platform/core/load_context.h"
#include "platform/core/object.h"
#include "platform/core/quaternion.h"
#include "platform/core/vector.h"

namespace engine {

template <class T, class Enable = void>
struct FieldCodec;

inline bool ExpectKind(const AssetNode& n, bool ok, const char* expected, LoadContext& ctx) {
    if (ok) return true;
    return ctx.Fail(std::string("expected ") + expected + ", got " + n.kindName());
}

template <>
struct FieldCodec<bool> {
    static bool Read(const AssetNode& n, bool& out, LoadContext& ctx) {
        if (!ExpectKind(n, n.IsBool(), "a boolean", ctx)) return false;
        out = n.AsBool();
        return true;
    }
};

// The range an integer type holds, for messages: "from -2147483648 to 2147483647".
template <class T>
std::string IntegerRangeText() {
    return "from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
           std::to_string(std::numeric_limits<T>::max());
}

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(const AssetNode& n, T& out, LoadContext& ctx) {
        if (!ExpectKind(n, n.IsInteger(), "an integer", ctx)) return false;
        // A whole number written with an exponent (1e308) is a double: checked before any
        // conversion, which would be undefined past the type's range.
        if (n.kind() == AssetNode::Kind::Number) {
            if (!FitsInteger<T>(n.AsNumber())) {
                return ctx.Fail("value " + NumberText(n.AsNumber()) + " is out of range: integers " +
                                IntegerRangeText<T>());
            }
            out = static_cast<T>(n.AsNumber());
            return true;
        }
        if (!n.FitsInt64()) {
            return ctx.Fail("value " + n.Dump() + " is out of range: integers " + IntegerRangeText<T>());
        }
        int64_t v = n.AsInt();
        if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
            (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max()))) {
            return ctx.Fail("value " + std::to_string(v) + " is out of range: integers " + IntegerRangeText<T>());
        }
        out = static_cast<T>(v);
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool Read(const AssetNode& n, T& out, LoadContext& ctx) {
        if (!ExpectKind(n, n.IsNumber(), "a number", ctx)) return false;
        const double v = n.AsNumber();
        if (std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max())) {
            return ctx.Fail("value " + NumberText(v) + " is out of range: numbers from -" +
                            NumberText(static_cast<double>(std::numeric_limits<T>::max())) + " to " +
                            NumberText(static_cast<double>(std::numeric_limits<T>::max())));
        }
        out = static_cast<T>(v);
        return true;
    }
};

// A number that must lie in [min, max]; out keeps its value when it does not.
template <class T>
bool ReadInRange(const AssetNode& n, T& out, T min, T max, LoadContext& ctx) {
    T v{};
    if (!FieldCodec<T>::Read(n, v, ctx)) return false;
    if (v < min || v > max) {
        return ctx.Fail("value " + NumberText(static_cast<double>(v)) + " is out of range: from " +
                        NumberText(static_cast<double>(min)) + " to " + NumberText(static_cast<double>(max)));
    }
    out = v;
    return true;
}

template <>
struct FieldCodec<std::string> {
    static bool Read(const AssetNode& n, std::string& out, LoadContext& ctx) {
        if (!ExpectKind(n, n.IsString(), "a string", ctx)) return false;
        out = n.AsString();
        return true;
    }
};

// Fixed-size float tuples are arrays: [x, y], [x, y, z], [r, g, b] or [r, g, b, a].
bool ReadFloats(const AssetNode& n, float* out, size_t minCount, size_t maxCount, const char* expected,
                LoadContext& ctx);

template <>
struct FieldCodec<Vector2> {
    static bool Read(const AssetNode& n, Vector2& v, LoadContext& ctx) {
        return ReadFloats(n, &v.x, 2, 2, "an array of 2 numbers", ctx);
    }
};
template <>
struct FieldCodec<Vector3> {
    static bool Read(const AssetNode& n, Vector3& v, LoadContext& ctx) {
        return ReadFloats(n, &v.x, 3, 3, "an array of 3 numbers", ctx);
    }
};
// True when every character of s from `from` on is a hexadecimal digit.
bool IsHexDigits(const std::string& s, size_t from);
// The value of the hexadecimal digits of s from `from` on (at most 8, checked first).
uint32_t HexValue(const std::string& s, size_t from);

template <>
struct FieldCodec<Color> {
    static bool Read(const AssetNode& n, Color& c, LoadContext& ctx) {
        float f[4] = {0, 0, 0, 1};
        if (n.IsString()) {
            // "#RRGGBB" or "#RRGGBBAA"
            std::string s = n.AsString();
            if ((s.size() == 7 || s.size() == 9) && s[0] == '#' && IsHexDigits(s, 1)) {
                const uint32_t v = HexValue(s, 1);
                bool alpha = s.size() == 9;
                c.r = static_cast<float>((v >> (alpha ? 24 : 16)) & 0xFF) / 255.0f;
                c.g = static_cast<float>((v >> (alpha ? 16 : 8)) & 0xFF) / 255.0f;
                c.b = static_cast<float>((v >> (alpha ? 8 : 0)) & 0xFF) / 255.0f;
                c.a = alpha ? static_cast<float>(v & 0xFF) / 255.0f : 1.0f;
                return true;
            }
            return ctx.Fail("expected a colour as \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a], got \"" + s + "\"");
        }
        if (!ReadFloats(n, f, 3, 4, "a colour as [r, g, b] or [r, g, b, a]", ctx)) return false;
        c = {f[0], f[1], f[2], f[3]};
        return true;
    }
};
// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> {
    static bool Read(const AssetNode& n, Quaternion& q, LoadContext& ctx) {
        Vector3 e;
        if (!ReadFloats(n, &e.x, 3, 3, "Euler angles as an array of 3 numbers", ctx)) return false;
        q = Quaternion::Euler(e);
        return true;
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const AssetNode& n, std::vector<T>& out, LoadContext& ctx) {
        if (!ExpectKind(n, n.IsArray(), "an array", ctx)) return false;
        out.clear();
        out.resize(n.size());
        std::string field = ctx.field;
        for (size_t i = 0; i < n.size(); ++i) {
            ctx.field = field + "[" + std::to_string(i) + "]";
            if (!FieldCodec<T>::Read(n[i], out[i], ctx)) return false;
        }
        ctx.field = field;
        return true;
    }
};

template <class V>
struct FieldCodec<std::map<std::string, V>> {
    static bool Read(const AssetNode& n, std::map<std::string, V>& out, LoadContext& ctx) {
        if (!ExpectKind(n, n.IsObject(), "an object", ctx)) return false;
        out.clear();
        std::string field = ctx.field;
        for (const std::string& key : n.Keys()) {
            ctx.field = field + "." + key;
            if (!FieldCodec<V>::Read(n[key], out[key], ctx)) return false;
        }
        ctx.field = field;
        return true;
    }
};

// Names of an enumeration's values, so assets can write "OUT_BACK" as well as 5.
template <class E>
struct EnumNames {
    static constexpr bool defined = false;
};

// The asset name of an enumeration value; fallback for a value without one.
template <class E>
const char* EnumName(E value, const char* fallback = "unknown") {
    for (const auto& [v, name] : EnumNames<E>::values) {
        if (v == value) return name;
    }
    return fallback;
}

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(const AssetNode& n, E& out, LoadContext& ctx) {
        using U = std::underlying_type_t<E>;
        if (n.IsInteger()) {
            U raw{};
            if (!FieldCodec<U>::Read(n, raw, ctx)) return false;
            out = static_cast<E>(raw);
            return true;
        }
        if constexpr (EnumNames<E>::defined) {
            if (n.IsString()) {
                std::string s = n.AsString();
                for (const auto& [value, name] : EnumNames<E>::values) {
                    if (s == name) {
                        out = value;
                        return true;
                    }
                }
                return ctx.Fail("unknown value \"" + s + "\"");
            }
        }
        return ctx.Fail(std::string("expected an enumeration value, got ") + n.kindName());
    }
};

// A reference to another object of the same asset: {"ref": "Root/Child"}, or null.
// Component references may add "index": n for the n-th component of the field's type
// on that object (several joints on one body); index is left alone without one, and
// a reference that gives one where none is taken fails.
bool ReadObjectReference(const AssetNode& n, std::string& path, LoadContext& ctx, int* index = nullptr);

// Reads a reference now and resolves it once the whole asset is built; bind(go, c)
// stores the target found at the path and reports a wrong one through c.
template <class H, class Bind>
bool ReadDeferredReference(const AssetNode& n, H& out, LoadContext& ctx, Bind bind, int* index = nullptr) {
    std::string path;
    if (!ReadObjectReference(n, path, ctx, index)) return false;
    if (path.empty()) {
        out.reset();
        return true;
    }
    const int at = index ? *index : 0;
    ctx.Defer([&out, path, bind, at](LoadContext& c) {
        GameObject* go = c.findObject ? c.findObject(path) : nullptr;
        if (!go) return c.Fail("no object at '" + path + "'");
        return bind(*go, out, path, at, c);
    });
    return true;
}

template <>
struct FieldCodec<Handle<GameObject>> {
    static bool Read(const AssetNode& n, Handle<GameObject>& out, LoadContext& ctx) {
        return ReadDeferredReference(n, out, ctx,
                                     [](GameObject& go, Handle<GameObject>& h, const std::string&, int, LoadContext&) {
                                         h = &go;
                                         return true;
                                     });
    }
};

class Component;
std::string ReferenceTypeName(const std::type_info& type);

// A component reference names the object; the component of the field's type is taken from it.
template <class T>
struct FieldCodec<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static bool Read(const AssetNode& n, Handle<T>& out, LoadContext& ctx) {
        int index = 0;
        return ReadDeferredReference(
            n, out, ctx,
            [](GameObject& go, Handle<T>& h, const std::string& path, int at, LoadContext& c) {
                std::vector<T*> found;
                go.GetComponents<T>(found);
                if (found.empty()) return c.Fail("object '" + path + "' has no " + ReferenceTypeName(typeid(T)));
                if (at < 0 || static_cast<size_t>(at) >= found.size()) {
                    return c.Fail("object '" + path + "' has no " + ReferenceTypeName(typeid(T)) + " number " +
                                  std::to_string(at) + " (it has " + std::to_string(found.size()) + ")");
                }
                h = found[static_cast<size_t>(at)];
                return true;
            },
            &index);
    }
};

}  // namespace engine
