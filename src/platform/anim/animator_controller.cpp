/*
 * Turns a controller asset into the checked, read-only data that animators evaluate. Load looks in
 * a shared cache, then LoadFile reads the text, Parse fills the plain definition structs through
 * their field tables, and Build has a ControllerBuilder check them and resolve names to indices.
 * Parameters are built before layers because conditions store parameter indices, and within a
 * layer the states come before the transitions that target them. The first fault stops the build:
 * the load context records the field path and message, and the caller gets null, not a partial
 * controller.
 */
#include "platform/anim/animator_controller.h"

#include <cmath>
#include <limits>
#include <unordered_map>

#include "platform/core/asset_node.h"
#include "platform/core/resources.h"

namespace engine {

// ---- Asset fields -------------------------------------------------------------------

void AnimatorParameterDef::DescribeFields(FieldTable<AnimatorParameterDef>& t) {
    t.Field("name", &AnimatorParameterDef::name)
        .Field("type", &AnimatorParameterDef::type)
        .Custom("default", [](AnimatorParameterDef& p, const AssetNode& n, LoadContext& ctx) {
            // The type may come later in the file, so the kind is checked when building.
            if (n.IsBool()) {
                // The default is held as one number whatever its kind, so true becomes 1.0 and
                // false 0.0. The kind is stored beside it because BuildParameters could not
                // otherwise tell true from 1.
                p.defaultValue = n.AsBool() ? 1.0 : 0.0;
                p.defaultKind = DefaultKind::Bool;
                return true;
            }
            if (n.IsNumber()) {
                p.defaultValue = n.AsNumber();
                p.defaultKind = DefaultKind::Number;
                return true;
            }
            return ctx.Fail(std::string("expected a boolean or a number, got ") + n.kindName());
        });
}

void AnimatorConditionDef::DescribeFields(FieldTable<AnimatorConditionDef>& t) {
    t.Field("parameter", &AnimatorConditionDef::parameter)
        .Field("mode", &AnimatorConditionDef::mode)
        .Field("threshold", &AnimatorConditionDef::threshold);
}

void AnimatorTransitionDef::DescribeFields(FieldTable<AnimatorTransitionDef>& t) {
    t.Field("to", &AnimatorTransitionDef::to)
        .Field("conditions", &AnimatorTransitionDef::conditions)
        .Custom("exitTime",
                [](AnimatorTransitionDef& tr, const AssetNode& n, LoadContext& ctx) {
                    // The flag records that the key was present, which keeps an exit time of 0
                    // distinct from no exit time at all. BuildTransition relies on this when a
                    // transition has no conditions.
                    tr.hasExitTime = true;
                    return FieldCodec<float>::Read(n, tr.exitTime, ctx);
                })
        .Field("duration", &AnimatorTransitionDef::duration)
        .Field("fixedDuration", &AnimatorTransitionDef::fixedDuration)
        .Field("offset", &AnimatorTransitionDef::offset)
        .Field("canTransitionToSelf", &AnimatorTransitionDef::canTransitionToSelf);
}

void AnimatorStateDef::DescribeFields(FieldTable<AnimatorStateDef>& t) {
    t.Field("name", &AnimatorStateDef::name)
        .Custom("length",
                [](AnimatorStateDef& s, const AssetNode& n, LoadContext& ctx) {
                    // Giving a length is what makes a state have a clip, even if the length is 0.
                    // BuildState uses the flag to refuse a clip name that comes without a length.
                    s.hasClip = true;
                    return FieldCodec<float>::Read(n, s.length, ctx);
                })
        .Field("clip", &AnimatorStateDef::clip)
        .Field("loop", &AnimatorStateDef::loop)
        .Field("speed", &AnimatorStateDef::speed)
        .Field("transitions", &AnimatorStateDef::transitions);
}

void AnimatorLayerDef::DescribeFields(FieldTable<AnimatorLayerDef>& t) {
    t.Field("name", &AnimatorLayerDef::name)
        .Field("defaultState", &AnimatorLayerDef::defaultState)
        .Field("states", &AnimatorLayerDef::states)
        .Field("anyState", &AnimatorLayerDef::anyState);
}

void AnimatorControllerDef::DescribeFields(FieldTable<AnimatorControllerDef>& t) {
    t.Field("name", &AnimatorControllerDef::name)
        .Field("parameters", &AnimatorControllerDef::parameters)
        .Field("layers", &AnimatorControllerDef::layers);
}

// ---- Building -----------------------------------------------------------------------

namespace {

// Builds the field path shown in errors, as a member of base or at the top level when base is
// empty. Index("", "layers", 0) gives "layers[0]", and passing that on with "states" and 2 gives
// "layers[0].states[2]".
std::string Index(const std::string& base, const char* member, size_t i) {
    return base + (base.empty() ? "" : ".") + member + "[" + std::to_string(i) + "]";
}

bool Finite(float v) { return std::isfinite(v); }

// Relies on Trigger being the last enumerator: a type added after it is refused here until the
// bound is moved.
bool ValidType(AnimatorParameterType t) {
    return static_cast<uint8_t>(t) <= static_cast<uint8_t>(AnimatorParameterType::Trigger);
}

// The bound is NotEqual, so it has to stay the last mode, or this check must change with the enum.
bool ValidMode(AnimatorConditionMode m) {
    return static_cast<uint8_t>(m) <= static_cast<uint8_t>(AnimatorConditionMode::NotEqual);
}

// Bools can be tested both ways, while a trigger can only be tested for being set. Numbers take
// whatever is not If or IfNot, so a comparison mode added later applies to Float and Int without a
// change here.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool:
            return mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot;
        case AnimatorParameterType::Trigger: return mode == AnimatorConditionMode::If;
        case AnimatorParameterType::Float:
        case AnimatorParameterType::Int:
            return mode != AnimatorConditionMode::If && mode != AnimatorConditionMode::IfNot;
    }
    return false;
}

class ControllerBuilder {
public:
    // Keeps references only, so the definition and the context must outlive the builder.
    ControllerBuilder(const AnimatorControllerDef& def, LoadContext& ctx) : m_def(def), m_ctx(ctx) {}

    // Sets the field before failing, so that the message is tied to the exact place in the asset.
    // The build methods return this result directly as their own failure.
    bool Fail(const std::string& field, const std::string& message) {
        m_ctx.field = field;
        return m_ctx.Fail(message);
    }

    // Appends the parameters in definition order. That order must not change afterwards, because
    // conditions refer to parameters by their position in this list.
    bool BuildParameters(std::vector<AnimatorController::Parameter>& out) {
        for (size_t i = 0; i < m_def.parameters.size(); ++i) {
            const AnimatorParameterDef& d = m_def.parameters[i];
            std::string field = Index("", "parameters", i);
            if (d.name.empty()) return Fail(field + ".name", "a parameter needs a name");
            if (!ValidType(d.type))
                return Fail(field + ".type", "unknown parameter type " + std::to_string(static_cast<int>(d.type)));
            AnimatorController::Parameter p;
            p.name = d.name;
            p.hash = AnimatorStringHash(d.name);
            p.type = d.type;
            // Lookups compare hashes alone, so two different names with one hash would be
            // indistinguishable at run time. Both cases are refused, with a message that tells a
            // repeated name from a collision.
            for (const auto& other : out) {
                if (other.hash == p.hash) {
                    return Fail(field + ".name",
                                other.name == p.name
                                    ? "duplicate parameter '" + p.name + "'"
                                    : "parameter '" + p.name + "' has the same hash as '" + other.name + "'");
                }
            }
            const bool wantsBool = d.type == AnimatorParameterType::Bool || d.type == AnimatorParameterType::Trigger;
            using Kind = AnimatorParameterDef::DefaultKind;
            // The two kinds are never converted into each other: 1 is refused as the default of a
            // Bool or Trigger, and true is refused for an Int or Float.
            if (d.defaultKind == Kind::Number && wantsBool) {
                return Fail(field + ".default",
                            std::string("expected a boolean for a ") + ToString(d.type) + " parameter, got a number");
            }
            if (d.defaultKind == Kind::Bool && !wantsBool) {
                return Fail(field + ".default",
                            std::string("expected a number for a ") + ToString(d.type) + " parameter, got a boolean");
            }
            // This has to come before the range tests. NaN compares false with everything, so the
            // float limit check below would let it through.
            if (!std::isfinite(d.defaultValue)) return Fail(field + ".default", "the default is not finite");
            if (d.type == AnimatorParameterType::Int) {
                // Two separate faults are caught: 2.5 differs from its floor of 2, while
                // 3000000000 is whole but does not fit a 32-bit int.
                if (d.defaultValue != std::floor(d.defaultValue) || !FitsInteger<int>(d.defaultValue)) {
                    return Fail(field + ".default", "expected an integer " + IntegerRangeText<int>() +
                                                        " for an Int parameter, got " + NumberText(d.defaultValue));
                }
            } else if (std::fabs(d.defaultValue) > static_cast<double>(std::numeric_limits<float>::max())) {
                return Fail(field + ".default",
                            "value " + NumberText(d.defaultValue) + " is out of range: numbers from -" +
                                NumberText(static_cast<double>(std::numeric_limits<float>::max())) + " to " +
                                NumberText(static_cast<double>(std::numeric_limits<float>::max())));
            }
            p.defaultFloat = static_cast<float>(d.defaultValue);
            p.defaultInt = static_cast<int>(d.defaultValue);
            p.defaultBool = d.defaultValue != 0.0;
            out.push_back(std::move(p));
        }
        return true;
    }

    // Needs the finished parameter list. Each layer is assembled in a local and appended only once
    // all its states and transitions have passed.
    bool BuildLayers(const std::vector<AnimatorController::Parameter>& params,
                     std::vector<AnimatorController::Layer>& out) {
        if (m_def.layers.empty()) return Fail("layers", "a controller needs at least one layer");
        for (size_t li = 0; li < m_def.layers.size(); ++li) {
            const AnimatorLayerDef& ld = m_def.layers[li];
            std::string field = Index("", "layers", li);
            AnimatorController::Layer layer;
            // The name must be settled before BuildState runs, as it is part of each state's full
            // path hash. Unnamed layers become "Base Layer" at index 0 and, for example, "Layer 2"
            // at index 2. A generated name can collide with a written one: if the first layer is
            // called "Layer 1" and the second has no name, the second is reported as a duplicate.
            layer.name = !ld.name.empty() ? ld.name : (li == 0 ? "Base Layer" : "Layer " + std::to_string(li));
            for (const auto& other : out) {
                if (other.name == layer.name) return Fail(field + ".name", "duplicate layer '" + layer.name + "'");
            }
            if (ld.states.empty()) return Fail(field + ".states", "a layer needs at least one state");
            for (size_t si = 0; si < ld.states.size(); ++si) {
                if (!BuildState(layer, ld.states[si], Index(field, "states", si))) return false;
            }
            // Without a named default the first state is used; the check above guarantees that
            // index 0 exists.
            layer.defaultState = 0;
            if (!ld.defaultState.empty()) {
                layer.defaultState = FindByName(layer, ld.defaultState);
                if (layer.defaultState < 0)
                    return Fail(field + ".defaultState", "unknown state '" + ld.defaultState + "'");
            }
            // A second pass over the states, so that a transition can target a state defined later
            // in the same layer. BuildState appends exactly one state per definition or fails, so
            // index si means the same state in both lists.
            for (size_t si = 0; si < ld.states.size(); ++si) {
                const auto& tds = ld.states[si].transitions;
                std::string stateField = Index(field, "states", si);
                for (size_t ti = 0; ti < tds.size(); ++ti) {
                    AnimatorController::Transition tr;
                    if (!BuildTransition(layer, params, tds[ti], Index(stateField, "transitions", ti), false, tr))
                        return false;
                    layer.states[si].transitions.push_back(std::move(tr));
                }
            }
            // Any-state transitions are kept apart from those of the states and keep their file
            // order, which is the order in which the animator tries them.
            for (size_t ti = 0; ti < ld.anyState.size(); ++ti) {
                AnimatorController::Transition tr;
                if (!BuildTransition(layer, params, ld.anyState[ti], Index(field, "anyState", ti), true, tr))
                    return false;
                layer.anyState.push_back(std::move(tr));
            }
            out.push_back(std::move(layer));
        }
        return true;
    }

private:
    // Names are unique within a layer, since equal names have equal hashes and BuildState refuses
    // those, so the first match is the only one.
    static int FindByName(const AnimatorController::Layer& layer, const std::string& name) {
        for (size_t i = 0; i < layer.states.size(); ++i) {
            if (layer.states[i].name == name) return static_cast<int>(i);
        }
        return -1;
    }

    bool BuildState(AnimatorController::Layer& layer, const AnimatorStateDef& sd, const std::string& field) {
        if (sd.name.empty()) return Fail(field + ".name", "a state needs a name");
        AnimatorController::State s;
        s.name = sd.name;
        s.shortNameHash = AnimatorStringHash(sd.name);
        // The full path joins layer and state with a dot, such as "Base Layer.Run", so a state can
        // be looked up by either form.
        s.fullPathHash = AnimatorStringHash(layer.name + "." + sd.name);
        for (const auto& other : layer.states) {
            // FindState accepts either hash, so each hash of the new state is compared with both
            // hashes of the earlier ones. In a layer "A", a state "B" has the full path "A.B"; a
            // second state literally named "A.B" would match the same lookup and is refused.
            const bool clash = other.shortNameHash == s.shortNameHash || other.fullPathHash == s.fullPathHash ||
                               other.shortNameHash == s.fullPathHash || other.fullPathHash == s.shortNameHash;
            if (clash) {
                return Fail(field + ".name", other.name == s.name
                                                 ? "duplicate state '" + s.name + "'"
                                                 : "state '" + s.name + "' has the same hash as '" + other.name + "'");
            }
        }
        // The finite test is needed besides the sign test because NaN is not less than 0. Zero is
        // allowed, so code that divides by the length has to handle it.
        if (!Finite(sd.length) || sd.length < 0.0f)
            return Fail(field + ".length", "the length must be 0 or more seconds");
        if (!Finite(sd.speed)) return Fail(field + ".speed", "the speed is not finite");
        if (!sd.hasClip && !sd.clip.empty()) return Fail(field + ".clip", "clip '" + sd.clip + "' has no length");
        s.length = sd.hasClip ? sd.length : 0.0f;
        s.speed = sd.speed;
        s.loop = sd.loop;
        // Leaves the clip list with one entry or none. A state without a clip and one with a clip
        // of length 0 both have length 0, and only this list tells them apart. A clip without a
        // name of its own takes the state's name.
        if (sd.hasClip) s.clips.push_back({sd.clip.empty() ? sd.name : sd.clip, sd.length});
        layer.states.push_back(std::move(s));
        return true;
    }

    // Fills out in place and leaves it partly written on failure, so callers may use it only when
    // the result is true. The layer must already hold all its states.
    bool BuildTransition(const AnimatorController::Layer& layer,
                         const std::vector<AnimatorController::Parameter>& params, const AnimatorTransitionDef& td,
                         const std::string& field, bool anyState, AnimatorController::Transition& out) {
        // An empty target cannot match, because states without a name are refused; it yields -1
        // here and gets its own message on the next line.
        out.target = FindByName(layer, td.to);
        if (td.to.empty()) return Fail(field + ".to", "a transition needs a target state");
        if (out.target < 0) return Fail(field + ".to", "unknown state '" + td.to + "'");
        if (td.conditions.empty() && !td.hasExitTime) {
            // It would fire on every evaluation and never let the animator rest.
            return Fail(field, "a transition needs a condition or an exit time");
        }
        // The value is checked only when the key was given, and it is not capped at 1, so 2.5 is
        // accepted.
        if (td.hasExitTime && (!Finite(td.exitTime) || td.exitTime < 0.0f))
            return Fail(field + ".exitTime", "the exit time must be 0 or more");
        if (!Finite(td.duration) || td.duration < 0.0f)
            return Fail(field + ".duration", "the duration must be 0 or more");
        if (!Finite(td.offset)) return Fail(field + ".offset", "the offset is not finite");
        // Only true is refused, so a state's transition may spell out false. A state may still
        // name itself as the target of one of its own transitions.
        if (!anyState && td.canTransitionToSelf) {
            return Fail(field + ".canTransitionToSelf", "only any-state transitions take canTransitionToSelf");
        }
        for (size_t ci = 0; ci < td.conditions.size(); ++ci) {
            const AnimatorConditionDef& cd = td.conditions[ci];
            std::string cfield = Index(field, "conditions", ci);
            int index = -1;
            const int hash = AnimatorStringHash(cd.parameter);
            // Hashes are unique after BuildParameters, so at most one parameter matches and the
            // loop needs no early exit.
            for (size_t pi = 0; pi < params.size(); ++pi) {
                if (params[pi].hash == hash) index = static_cast<int>(pi);
            }
            if (index < 0) return Fail(cfield + ".parameter", "unknown parameter '" + cd.parameter + "'");
            // Must run before ModeFits, which would accept an out-of-range mode for a Float or Int
            // because it excludes only If and IfNot.
            if (!ValidMode(cd.mode))
                return Fail(cfield + ".mode", "unknown condition mode " + std::to_string(static_cast<int>(cd.mode)));
            const auto& p = params[static_cast<size_t>(index)];
            if (!ModeFits(cd.mode, p.type)) {
                return Fail(cfield + ".mode", std::string("'") + ToString(cd.mode) + "' does not apply to " +
                                                  ToString(p.type) + " parameter '" + p.name + "'");
            }
            if (!Finite(cd.threshold)) return Fail(cfield + ".threshold", "the threshold is not finite");
            // Stores the parameter's index rather than its name or hash, so evaluating a condition
            // needs no search.
            out.conditions.push_back({index, cd.mode, cd.threshold});
        }
        out.hasExitTime = td.hasExitTime;
        out.exitTime = td.exitTime;
        out.duration = td.duration;
        out.fixedDuration = td.fixedDuration;
        out.offset = td.offset;
        out.canTransitionToSelf = td.canTransitionToSelf;
        return true;
    }

    const AnimatorControllerDef& m_def;
    LoadContext& m_ctx;
};

// The map is created on first use, so it does not depend on the initialisation order of other
// statics. Access takes no lock, so callers must not use Load and ClearCache concurrently.
std::unordered_map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> cache;
    return cache;
}

}  // namespace

const char* ToString(AnimatorParameterType type) { return EnumName(type); }

const char* ToString(AnimatorConditionMode mode) { return EnumName(mode); }

// A looping clip keeps the fraction, so 2.25 gives 0.25 and -0.25 gives 0.75. A clip that does not
// loop is clamped and rests at its end: at exactly 1 it gives 1, where a looping one gives 0.
float AnimatorStateInfo::ClipProgress() const {
    if (loop) return normalizedTime - std::floor(normalizedTime);
    return normalizedTime < 0.0f ? 0.0f : (normalizedTime > 1.0f ? 1.0f : normalizedTime);
}

// Accepts the hash of the short name or of the full path. BuildState's clash check ensures that at
// most one state in the layer matches; -1 means none.
int AnimatorController::Layer::FindState(int hash) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].shortNameHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
    }
    return -1;
}

// The index returned is the same one that conditions store; -1 means the controller has no such
// parameter.
int AnimatorController::FindParameter(int hash) const {
    for (size_t i = 0; i < m_parameters.size(); ++i) {
        if (m_parameters[i].hash == hash) return static_cast<int>(i);
    }
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::Build(const AnimatorControllerDef& def,
                                                                    LoadContext& ctx) {
    // Writable only inside this function: it is returned as a pointer to const, so animators can
    // share one controller without changing it for each other.
    auto controller = std::make_shared<AnimatorController>();
    controller->m_name = def.name.empty() ? ctx.file() : def.name;
    ControllerBuilder builder(def, ctx);
    if (!builder.BuildParameters(controller->m_parameters)) return nullptr;
    if (!builder.BuildLayers(controller->m_parameters, controller->m_layers)) return nullptr;
    // Cleared on success so that a later error raised through the same context does not point at a
    // field of this controller.
    ctx.field.clear();
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::Build(const AnimatorControllerDef& def,
                                                                    std::string* error) {
    // A definition built in code has no file, so its quoted name identifies it in error messages
    // instead.
    LoadContext ctx("animator controller '" + (def.name.empty() ? std::string("unnamed") : def.name) + "'");
    auto controller = Build(def, ctx);
    // The error pointer may be null. On success the text is emptied, so a message left from an
    // earlier call does not remain.
    if (error) *error = controller ? std::string() : ctx.error();
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const std::string& text, const std::string& file,
                                                                    std::string* error) {
    std::string parseError;
    AssetNode doc = AssetNode::Parse(text, &parseError);
    if (!doc.exists()) {
        // No load context exists at this point, so the file name is put in front of the parser's
        // message by hand.
        if (error) *error = file + ": " + parseError;
        return nullptr;
    }
    LoadContext ctx(file);
    AnimatorControllerDef def;
    std::shared_ptr<const AnimatorController> controller;
    // Building starts only when all fields were read. If either step fails the controller stays
    // null and the context holds the message.
    if (FieldCodec<AnimatorControllerDef>::Read(doc, def, ctx)) controller = Build(def, ctx);
    if (error) *error = controller ? std::string() : ctx.error();
    return controller;
}

// Does not touch the cache: each successful call reads the file again and returns a separate
// controller.
std::shared_ptr<const AnimatorController> AnimatorController::LoadFile(const std::string& path, std::string* error) {
    std::string text;
    if (!Resources::ReadFile(path, text)) {
        if (error) *error = "missing animator controller file '" + path + "'";
        return nullptr;
    }
    return Parse(text, path, error);
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view resourcePath, std::string* error) {
    // The empty test comes first because reading the first character needs one to exist. Two dots
    // are refused anywhere in the path, so a name such as "a..b" fails too.
    if (resourcePath.empty() || resourcePath.find("..") != std::string_view::npos || resourcePath[0] == '/') {
        if (error) *error = "bad animator controller resource path '" + std::string(resourcePath) + "'";
        return nullptr;
    }
    std::string file = Resources::FilePath(resourcePath);
    auto& cache = Cache();
    // The key is the resolved file path, so resource paths that resolve to the same file share one
    // controller. A hit does not look at the file again, so edits to it are seen only after
    // ClearCache.
    if (auto it = cache.find(file); it != cache.end()) {
        if (error) error->clear();
        return it->second;
    }
    auto controller = LoadFile(file, error);
    // Failures are not remembered, so a file that was missing or broken is tried again on the next
    // call.
    if (controller) cache.emplace(file, controller);
    return controller;
}

// Drops only the cache's own references. Animators that hold a controller keep it alive and
// unchanged, while the next Load builds a new object, so old and new pointers for the same path
// differ.
void AnimatorController::ClearCache() { Cache().clear(); }

}  // namespace engine
