/*
 * Builds error messages that carry their place in the asset, and runs postponed steps. Defer saves
 * the current place with each step and RunFixups restores it first, so a late failure names the
 * spot that asked for it.
 */
#include "platform/core/load_context.h"

namespace engine {

std::string LoadContext::Where() const {
    std::string w = m_file;
    if (!objectPath.empty()) w += ": object '" + objectPath + "'";
    if (!component.empty()) w += ", component '" + component + "'";
    if (!field.empty()) w += ", field '" + field + "'";
    return w;
}

// Returns false in every case, so a loader can report and leave in one statement.
bool LoadContext::Fail(const std::string& message) {
    if (m_error.empty()) m_error = Where() + ": " + message;
    return false;
}

void LoadContext::Defer(Fixup fixup) { m_fixups.push_back({objectPath, component, field, std::move(fixup)}); }

bool LoadContext::RunFixups() {
    for (auto& p : m_fixups) {
        objectPath = p.objectPath;
        component = p.component;
        field = p.field;
        if (!p.fixup(*this)) return false;
    }
    m_fixups.clear();
    objectPath.clear();
    component.clear();
    field.clear();
    return !failed();
}

}  // namespace engine
