#pragma once
// Element conversions for stored lists and dictionaries. Every element is kept as
// one of four scalar kinds, so a caller picks the element type and the storage
// format stays the same whatever it picks.
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using StoredScalar = std::variant<int64_t, double, bool, std::string>;
using ScalarList = std::vector<StoredScalar>;
using ScalarPairs = std::vector<std::pair<StoredScalar, StoredScalar>>;

template <class T, class = void>
struct StoredElement;  // defined for the element types a list or dictionary may hold

template <class T>
struct StoredElement<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static StoredScalar To(T v) { return static_cast<int64_t>(v); }
    static bool From(const StoredScalar& s, T& out) {
        if (const auto* i = std::get_if<int64_t>(&s)) {
            out = static_cast<T>(*i);
            return true;
        }
        return false;
    }
};

template <class T>
struct StoredElement<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static StoredScalar To(T v) { return static_cast<double>(v); }
    static bool From(const StoredScalar& s, T& out) {
        if (const auto* d = std::get_if<double>(&s)) {
            out = static_cast<T>(*d);
            return true;
        }
        if (const auto* i = std::get_if<int64_t>(&s)) {
            out = static_cast<T>(*i);
            return true;
        }
        return false;
    }
};

template <>
struct StoredElement<bool> {
    static StoredScalar To(bool v) { return v; }
    static bool From(const StoredScalar& s, bool& out) {
        if (const auto* b = std::get_if<bool>(&s)) {
            out = *b;
            return true;
        }
        return false;
    }
};

template <>
struct StoredElement<std::string> {
    static StoredScalar To(const std::string& v) { return v; }
    static bool From(const StoredScalar& s, std::string& out) {
        if (const auto* str = std::get_if<std::string>(&s)) {
            out = *str;
            return true;
        }
        return false;
    }
};

}  // namespace engine
