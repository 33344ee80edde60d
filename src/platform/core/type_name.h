#pragma once
#include <string>
#include <typeinfo>

namespace engine {
// "ZBGameplay::Oscillate" rather than the mangled symbol.
std::string DemangledTypeName(const std::type_info& type);
// The last name of a qualified type name: "Oscillate".
std::string ShortTypeName(const std::type_info& type);
}  // namespace engine
