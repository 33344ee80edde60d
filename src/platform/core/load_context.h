#pragma once
// What a loader knows while it reads an asset: where it is (file, object path,
// component, field) for messages, and references to resolve once all objects exist.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class LoadContext {
public:
    explicit LoadContext(std::string file) : m_file(std::move(file)) {}

    const std::string& file() const { return m_file; }
    std::string objectPath;
    std::string component;
    std::string field;

    // "file: object 'A/B', component 'C', field 'f': message"
    std::string Where() const;
    // Records the first error; later ones are usually consequences of it.
    bool Fail(const std::string& message);
    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }

    // Runs after the whole asset is built; the resolver finds objects by path.
    using Fixup = std::function<bool(LoadContext&)>;
    void Defer(Fixup fixup);
    bool RunFixups();

    // Finds "Root/Child" among the objects built from this asset.
    std::function<GameObject*(const std::string&)> findObject;

private:
    struct Pending {
        std::string objectPath, component, field;
        Fixup fixup;
    };
    std::string m_file;
    std::string m_error;
    std::vector<Pending> m_fixups;
};

}  // namespace engine
