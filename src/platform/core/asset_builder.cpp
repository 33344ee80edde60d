/*
 * Turns scene and template assets into game objects. BuildObject walks an asset node recursively,
 * creating an object or pulling in a template through BuildTemplateRoot, then applying its
 * settings, overrides, components and children. References between objects are resolved by
 * RunFixups once the whole file is built. All of this happens with waking suspended; afterwards
 * the entry points either activate the roots or destroy them through DiscardBuilt. Errors are
 * gathered in a LoadContext that tracks the current object, component and field.
 */
#include "platform/core/asset_builder.h"

#include <vector>

#include "platform/core/component_registry.h"
#include "platform/core/field_codec.h"
#include "platform/core/log.h"
#include "platform/core/project_settings.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"

namespace engine::AssetBuilder {
namespace {

// Depth counts from 0, so sixteen nested levels are built and the seventeenth is refused.
constexpr int kMaxTemplateDepth = 16;

// State shared by one whole build, nested templates included. It owns nothing: the world creates
// and destroys the objects, and roots only records what must be activated or discarded.
struct Build {
    World& world;
    Scene* scene;
    Transform* externalParent;       // where the built objects hang, if not at the scene root
    std::vector<GameObject*> roots;  // everything built hangs under these
    int depth = 0;
};

// An empty path means the root itself, which lets an override without a "path" address the
// template's top object.
GameObject* FindUnder(GameObject& root, std::string_view path) {
    if (path.empty()) return &root;
    Transform* t = root.transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

bool ReadComponent(GameObject& go, const AssetNode& node, LoadContext& ctx, size_t index) {
    // Until the type name is known, errors identify the component by its position, such as "#2".
    ctx.component = "#" + std::to_string(index);
    ctx.field.clear();
    if (!node.IsObject()) return ctx.Fail(std::string("expected a component object, got ") + node.kindName());
    AssetNode typeNode = node["type"];
    if (!typeNode.IsString()) return ctx.Fail("component has no \"type\" string");
    std::string typeName = typeNode.AsString();
    ctx.component = typeName;
    const ComponentType* type = ComponentRegistry::Get().Find(typeName);
    if (!type) return ctx.Fail("unknown component type '" + typeName + "'");
    // The component stays in this unique_ptr until its fields have been read, so a failed read
    // frees it without ever attaching it to the object.
    std::unique_ptr<Component> component = type->create();
    if (AssetNode enabled = node["enabled"]; enabled.exists()) {
        ctx.field = "enabled";
        bool on = true;
        if (!FieldCodec<bool>::Read(enabled, on, ctx)) return false;
        component->SetEnabled(on);
        ctx.field.clear();
    }
    if (!type->readFields(*component, node, ctx)) return false;
    go.AddComponent(std::move(component));
    return true;
}

// Changes fields of a component that the template already brought; it never adds one. The context
// passed in belongs to the file holding the override, so a failure is reported there and not
// against the template.
bool ApplyOverride(GameObject& root, const AssetNode& node, LoadContext& ctx) {
    if (!node.IsObject() || !node["type"].IsString() || !node["fields"].IsObject()) {
        return ctx.Fail("expected an override {\"path\": \"Child\", \"type\": \"Comp\", \"fields\": {...}}");
    }
    std::string path = node["path"].AsString();
    std::string typeName = node["type"].AsString();
    GameObject* target = FindUnder(root, path);
    if (!target) return ctx.Fail("override names no object at '" + path + "' in the template");
    const ComponentType* type = ComponentRegistry::Get().Find(typeName);
    if (!type) return ctx.Fail("unknown component type '" + typeName + "' in override");
    for (const auto& c : target->components()) {
        const Component& component = *c;  // named, so typeid reads no expression with effects
        // The match is on the exact dynamic type, so a derived component does not count, and with
        // several of the same type only the first is changed.
        if (std::type_index(typeid(component)) == type->type) {
            std::string savedComponent = ctx.component;
            ctx.component = typeName;
            bool ok = type->readFields(*c, node["fields"], ctx);
            ctx.component = savedComponent;
            return ok;
        }
    }
    return ctx.Fail("object '" + path + "' of the template has no " + typeName);
}

// Declared ahead because BuildObject and BuildTemplateRoot call each other.
GameObject* BuildTemplateRoot(Build& b, std::string_view resourcePath, Transform* parent, LoadContext& outer);

// Returns null on the first error, with the details in ctx. Objects made up to then are left in
// place; the outermost caller removes them with DiscardBuilt.
GameObject* BuildObject(Build& b, const AssetNode& node, Transform* parent, const std::string& parentPath,
                        LoadContext& ctx) {
    if (!node.IsObject()) {
        ctx.Fail(std::string("expected an object, got ") + node.kindName());
        return nullptr;
    }
    static const char* kKeys[] = {"name",  "tag",      "layer",     "active",     "position", "rotation",
                                  "scale", "template", "overrides", "components", "children"};
    std::string name = node["name"].IsString() ? node["name"].AsString() : std::string("GameObject");
    ctx.objectPath = parentPath.empty() ? name : parentPath + "/" + name;
    ctx.component.clear();
    // Keys are checked before anything is created, so a misspelled "postion" stops the load
    // instead of being silently ignored.
    for (const std::string& key : node.Keys()) {
        bool known = false;
        for (const char* k : kKeys) known = known || key == k;
        if (!known) {
            ctx.field = key;
            ctx.Fail("unknown object key");
            return nullptr;
        }
    }
    ctx.field.clear();
    GameObject* go = nullptr;
    if (AssetNode tmpl = node["template"]; tmpl.exists()) {
        if (!tmpl.IsString()) {
            ctx.field = "template";
            ctx.Fail("expected a template resource path");
            return nullptr;
        }
        // The template builds its own root under the same parent and the rest of this node is
        // applied on top. Settings the node leaves out keep the template's values.
        go = BuildTemplateRoot(b, tmpl.AsString(), parent, ctx);
        if (!go) return nullptr;
        // Without a name in this node, the object keeps the one from the template.
        if (node["name"].IsString()) go->SetName(name);
    } else {
        go = b.world.CreateGameObject(name, b.scene);
        if (parent) go->transform().SetParent(parent, false);
        // Recorded as soon as the object exists, so a failure further on can still discard it. A
        // template root is recorded by the nested BuildObject call that creates it, never a second
        // time here. Children have a parent built in this same run and are left out.
        if (!parent || parent == b.externalParent) b.roots.push_back(go);
    }
    std::string path = ctx.objectPath;
    // Building children moves ctx.objectPath on to them, so the saved path is put back before an
    // error is reported. The null result lets callers fail and return in one statement.
    auto fieldError = [&](const char* field, const std::string& message) {
        ctx.objectPath = path;
        ctx.field = field;
        ctx.Fail(message);
        return nullptr;
    };
    ctx.objectPath = path;
    if (AssetNode tag = node["tag"]; tag.exists()) {
        if (!tag.IsString()) return fieldError("tag", std::string("expected a string, got ") + tag.kindName());
        go->SetTag(tag.AsString());
    }
    if (AssetNode layer = node["layer"]; layer.exists()) {
        // Starting at -1 sends every other kind of value to the error below. Numbers from 0 to 31
        // pass; 32, or an integer too large for 64 bits, does not.
        int index = -1;
        if (layer.IsString())
            index = ProjectSettings::NameToLayer(layer.AsString());
        else if (layer.IsInteger() && layer.FitsInt64() && layer.AsInt() >= 0 && layer.AsInt() < 32) {
            index = static_cast<int>(layer.AsInt());
        }
        if (index < 0 || index >= 32) return fieldError("layer", "unknown layer " + layer.Dump());
        go->SetLayer(index);
    }
    Vector3 v;
    // The field name is set before each read because the codec reports through ctx and has no
    // other way to know which key it is reading.
    ctx.field = "position";
    if (AssetNode p = node["position"]; p.exists()) {
        if (!FieldCodec<Vector3>::Read(p, v, ctx)) return nullptr;
        go->transform().SetLocalPosition(v);
    }
    ctx.field = "rotation";
    if (AssetNode r = node["rotation"]; r.exists()) {
        Quaternion q;
        if (!FieldCodec<Quaternion>::Read(r, q, ctx)) return nullptr;
        go->transform().SetLocalRotation(q);
    }
    ctx.field = "scale";
    if (AssetNode s = node["scale"]; s.exists()) {
        if (!FieldCodec<Vector3>::Read(s, v, ctx)) return nullptr;
        go->transform().SetLocalScale(v);
    }
    ctx.field.clear();
    // Overrides run before this node's own components and children are added, so they see only
    // what the template supplied.
    if (AssetNode overrides = node["overrides"]; overrides.exists()) {
        if (!overrides.IsArray()) return fieldError("overrides", "expected an array");
        for (size_t i = 0; i < overrides.size(); ++i) {
            if (!ApplyOverride(*go, overrides[i], ctx)) return nullptr;
        }
    }
    if (AssetNode comps = node["components"]; comps.exists()) {
        if (!comps.IsArray()) return fieldError("components", "expected an array");
        for (size_t i = 0; i < comps.size(); ++i) {
            ctx.objectPath = path;
            if (!ReadComponent(*go, comps[i], ctx, i)) return nullptr;
        }
    }
    ctx.component.clear();
    if (AssetNode children = node["children"]; children.exists()) {
        if (!children.IsArray()) return fieldError("children", "expected an array");
        for (size_t i = 0; i < children.size(); ++i) {
            // The path is passed down for error messages: child "Box" of "Shelf" is reported as
            // "Shelf/Box".
            if (!BuildObject(b, children[i], &go->transform(), path, ctx)) return nullptr;
        }
    }
    ctx.objectPath = path;
    if (AssetNode active = node["active"]; active.exists()) {
        if (!active.IsBool()) return fieldError("active", std::string("expected a boolean, got ") + active.kindName());
        go->SetActive(active.AsBool());
    }
    return go;
}

// Builds one template file and resolves its references within it, before the including file goes
// on. On failure the inner error is copied to outer, and objects already built remain in b for the
// caller to discard.
GameObject* BuildTemplateRoot(Build& b, std::string_view resourcePath, Transform* parent, LoadContext& outer) {
    if (b.depth >= kMaxTemplateDepth) {
        outer.Fail("templates nest deeper than " + std::to_string(kMaxTemplateDepth) +
                   " (a template includes itself?)");
        return nullptr;
    }
    std::string error;
    AssetNode doc = Resources::Load(resourcePath, &error);
    // Load reports two different failures: a filled error, or no error but a document that does
    // not exist.
    if (!error.empty()) {
        outer.Fail(error);
        return nullptr;
    }
    if (!doc.exists()) {
        outer.Fail("missing template '" + std::string(resourcePath) + "' (" + Resources::FilePath(resourcePath) + ")");
        return nullptr;
    }
    // A separate context gives the template its own file name, object paths and pending
    // references, apart from those of the including file.
    LoadContext ctx(Resources::FilePath(resourcePath));
    ++b.depth;
    GameObject* root = BuildObject(b, doc, parent, "", ctx);
    --b.depth;
    if (root) {
        // For a root named "Shelf", both "Box" and "Shelf/Box" find its child Box, while "" and
        // "Shelf" give the root.
        ctx.findObject = [root](const std::string& path) {
            // Paths in a template are relative to its root; the root's own name works too.
            if (path.empty() || path == root->name()) return root;
            std::string rest = path;
            if (rest.rfind(root->name() + "/", 0) == 0) rest = rest.substr(root->name().size() + 1);
            return FindUnder(*root, rest);
        };
        // This runs before the including node can rename the root, so references use the name
        // written in the template file.
        if (!ctx.RunFixups()) root = nullptr;
    }
    if (!root) {
        outer.Fail(ctx.error());
        return nullptr;
    }
    return root;
}

// Destroying the roots takes everything built under them along. An external parent is never in
// this list, so it survives a failed instantiation.
void DiscardBuilt(Build& b) {
    for (GameObject* root : b.roots) b.world.DestroyImmediate(root);
    b.roots.clear();
}

// Builds the scene's objects into scene; with wake false they are thrown away
// unwoken once everything resolved (a check of the asset, running none of its code).
bool BuildSceneObjects(World& world, Scene& scene, std::string_view resourcePath, std::string& error, bool wake) {
    error.clear();
    AssetNode doc = Resources::Load(resourcePath, &error);
    if (!error.empty()) return false;
    if (!doc.exists()) {
        error = "missing scene '" + std::string(resourcePath) + "' (" + Resources::FilePath(resourcePath) + ")";
        return false;
    }
    LoadContext ctx(Resources::FilePath(resourcePath));
    if (!doc.IsObject() || !doc["objects"].IsArray()) {
        error = ctx.file() + ": a scene is an object with an \"objects\" array";
        return false;
    }
    Build b{world, &scene, nullptr, {}};
    // From here until ResumeAwake nothing wakes, so no component runs against objects with
    // unresolved references. Both returns below resume it; leaving without that would keep the
    // world suspended.
    world.SuspendAwake();
    AssetNode objects = doc["objects"];
    bool ok = true;
    // The first object that fails ends the loop.
    for (size_t i = 0; i < objects.size() && ok; ++i) ok = BuildObject(b, objects[i], nullptr, "", ctx) != nullptr;
    if (ok) {
        // The first path segment selects a root and the rest is searched below it:
        // "Level/Shelf/Box" looks for "Shelf/Box" under "Level". When two roots share a name, the
        // first in the file wins.
        ctx.findObject = [&b](const std::string& path) -> GameObject* {
            size_t slash = path.find('/');
            std::string head = path.substr(0, slash);
            for (GameObject* root : b.roots) {
                if (root->name() == head) {
                    return slash == std::string::npos ? root : FindUnder(*root, path.substr(slash + 1));
                }
            }
            return nullptr;
        };
        ok = ctx.RunFixups();
    }
    if (!ok || !wake) {
        if (!ok) error = ctx.error();
        // Discarding comes before ResumeAwake, so the rejected objects are gone before waking is
        // allowed again.
        DiscardBuilt(b);
        world.ResumeAwake();
        return ok;
    }
    world.ResumeAwake();
    // Activation starts only after every reference in the scene is resolved, and goes through the
    // roots in file order.
    for (GameObject* root : b.roots) world.Activate(*root);
    return true;
}

}  // namespace

bool BuildScene(World& world, Scene& scene, std::string_view resourcePath, std::string& error) {
    return BuildSceneObjects(world, scene, resourcePath, error, true);
}

// Tries an asset by building it fully and throwing the result away. Success therefore covers
// component types, field values, nested templates and references, not just whether the file
// parses.
bool CheckAsset(World& world, std::string_view resourcePath, std::string& error) {
    error.clear();
    AssetNode doc = Resources::Load(resourcePath, &error);
    if (!error.empty()) return false;
    if (!doc.exists()) {
        error = "missing asset '" + std::string(resourcePath) + "' (" + Resources::FilePath(resourcePath) + ")";
        return false;
    }
    // A top-level "objects" key marks a scene; anything else is treated as a template.
    if (doc.IsObject() && doc.Has("objects")) {
        // Built for real in a scene of its own, then thrown away before it wakes.
        Scene* scratch = world.scenes().CreateScene("check:" + std::string(resourcePath));
        const bool ok = BuildSceneObjects(world, *scratch, resourcePath, error, false);
        world.scenes().UnloadSceneAsync(scratch);
        return ok;
    }
    Build b{world, nullptr, nullptr, {}};
    LoadContext outer(Resources::FilePath(resourcePath));
    world.SuspendAwake();
    const bool ok = BuildTemplateRoot(b, resourcePath, nullptr, outer) != nullptr;
    if (!ok) error = outer.error();
    // Runs on success too, since a check must leave no objects behind.
    DiscardBuilt(b);
    world.ResumeAwake();
    return ok;
}

// Shared by both InstantiateTemplate overloads. A null position or rotation keeps the value from
// the template, which is local to the parent, whereas a given one is set in world space.
static GameObject* InstantiateImpl(World& world, std::string_view resourcePath, const Vector3* position,
                                   const Quaternion* rotation, Transform* parent, std::string& error) {
    error.clear();
    // With a parent, the new objects are created in the parent's scene.
    Scene* scene = parent ? parent->gameObject().scene() : nullptr;
    Build b{world, scene, parent, {}};
    LoadContext outer(Resources::FilePath(resourcePath));
    world.SuspendAwake();
    GameObject* root = BuildTemplateRoot(b, resourcePath, parent, outer);
    if (!root) {
        error = outer.error();
        DiscardBuilt(b);
        world.ResumeAwake();
        return nullptr;
    }
    // The pose is set while waking is still suspended, so components already find the final
    // placement when they wake.
    if (position) root->transform().SetPosition(*position);
    if (rotation) root->transform().SetRotation(*rotation);
    world.ResumeAwake();
    world.Activate(*root);
    return root;
}

GameObject* InstantiateTemplate(World& world, std::string_view resourcePath, Transform* parent, std::string& error) {
    return InstantiateImpl(world, resourcePath, nullptr, nullptr, parent, error);
}

GameObject* InstantiateTemplate(World& world, std::string_view resourcePath, Vector3 position, Quaternion rotation,
                                Transform* parent, std::string& error) {
    return InstantiateImpl(world, resourcePath, &position, &rotation, parent, error);
}

}  // namespace engine::AssetBuilder

namespace engine {

// Without a current world this returns null and logs nothing; a failed build returns null and logs
// the error.
GameObject* Instantiate(std::string_view templatePath, Transform* parent) {
    World* world = World::Current();
    if (!world) return nullptr;
    std::string error;
    GameObject* go = AssetBuilder::InstantiateTemplate(*world, templatePath, parent, error);
    if (!go) Log::Error(error);
    return go;
}

GameObject* Instantiate(std::string_view templatePath, Vector3 position, Quaternion rotation, Transform* parent) {
    World* world = World::Current();
    if (!world) return nullptr;
    std::string error;
    GameObject* go = AssetBuilder::InstantiateTemplate(*world, templatePath, position, rotation, parent, error);
    if (!go) Log::Error(error);
    return go;
}

}  // namespace engine
