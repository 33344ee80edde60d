/*
 * Runs a state machine per controller layer: it holds the parameter values, advances state times
 * and moves between states. The controller asset is shared and read-only, while the values and
 * layer states here belong to one animator and are rebuilt by Rebind. Play and CrossFade calls
 * only store a request on a layer; the next Update applies it, advances time, and then either
 * progresses a running transition or looks for a new one whose exit time and conditions are met.
 * Misuse such as an unknown parameter or layer is logged once per operation and key, and the call
 * then has no effect or returns a default.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine {
namespace {

// Gives the name getters something to return by reference that outlives the call when there is no
// layer.
const std::string kEmpty;

// The overloads that take a hash pass an empty name, so the message falls back to the number.
std::string Describe(std::string_view name, int hash) {
    if (!name.empty()) return "'" + std::string(name) + "'";
    return "with hash " + std::to_string(hash);
}

}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::DescribeFields(FieldTable<Animator>& t) {
    t.Custom("m_controller",
             [](Animator& a, const AssetNode& n, LoadContext& ctx) {
                 std::string path;
                 if (!FieldCodec<std::string>::Read(n, path, ctx)) return false;
                 a.m_controller = path;
                 // An empty path is a valid setting that means no controller, so loading goes on.
                 if (path.empty()) {
                     a.SetController(nullptr);
                     return true;
                 }
                 std::string error;
                 auto controller = AnimatorController::Load(path, &error);
                 if (!controller) {
                     if (error.empty()) error = "cannot load it";
                     return ctx.Fail("animator controller '" + path + "': " + error);
                 }
                 a.SetController(std::move(controller));
                 return true;
             })
        .Field("m_speed", &Animator::m_speed)
        .Field("m_updateMode", &Animator::m_updateMode)
        .Field("m_keepStateOnDisable", &Animator::m_keepStateOnDisable);
}

// ---- controller ---------------------------------------------------------------------

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // The asset must be in place before Rebind, which sizes the values and layers from it.
    m_asset = std::move(controller);
    Rebind();
}

bool Animator::SetControllerPath(std::string_view resourcePath) {
    m_controller = std::string(resourcePath);
    if (resourcePath.empty()) {
        SetController(nullptr);
        return true;
    }
    std::string error;
    auto controller = AnimatorController::Load(resourcePath, &error);
    // The pointer is copied, not moved, because it is tested below. A failed load therefore still
    // replaces the former controller with none, and m_controller keeps the path that failed.
    SetController(controller);
    if (!controller) {
        Log::Error(gameObject().Path(), "Animator: animator controller '" + m_controller + "': " + error);
        return false;
    }
    return true;
}

// Resets everything to the controller's defaults. m_values runs parallel to the asset's parameters
// and m_layers to its layers, so an index found in the asset is used directly on them. Clearing
// the layers also drops running transitions and requests that were not yet applied.
void Animator::Rebind() {
    m_values.clear();
    m_layers.clear();
    if (!m_asset) return;
    for (const auto& p : m_asset->parameters()) {
        ParameterValue v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        m_values.push_back(v);
    }
    for (const auto& l : m_asset->layers()) {
        LayerState s;
        s.current = l.defaultState;
        m_layers.push_back(s);
    }
}

void Animator::OnEnable() {
    // State is reset on the way back in, not in OnDisable, so parameters and states can still be
    // read while the animator is disabled.
    if (m_wasDisabled && !m_keepStateOnDisable) Rebind();
    m_wasDisabled = false;
}

void Animator::OnDisable() { m_wasDisabled = true; }

// ---- reporting ----------------------------------------------------------------------

void Animator::Report(const char* operation, int key, const std::string& message) const {
    // The operation's hash fills the upper 32 bits and the key the lower 32. The key goes through
    // uint32_t first because a negative one, such as layer -1, would otherwise be sign-extended
    // and overwrite the upper half.
    const uint64_t id = (static_cast<uint64_t>(static_cast<uint32_t>(AnimatorStringHash(operation))) << 32) |
                        static_cast<uint32_t>(key);
    // A repeated mistake, for example one made every frame, is logged only the first time. The
    // message is not compared, so a second text under the same operation and key is dropped too.
    if (std::find(m_reported.begin(), m_reported.end(), id) != m_reported.end()) return;
    m_reported.push_back(id);
    Log::Error(gameObject().Path(), std::string("Animator.") + operation + ": " + message);
}

// Returns null in silence when there is no controller, and with a report when the index is out of
// range. Callers that get a layer back may use the same index on m_layers.
const AnimatorController::Layer* Animator::FindLayer(int layer, const char* operation) const {
    if (!m_asset) return nullptr;
    if (layer < 0 || layer >= layerCount()) {
        Report(operation, layer,
               "invalid layer index " + std::to_string(layer) + " (the controller has " + std::to_string(layerCount()) +
                   ")");
        return nullptr;
    }
    return &m_asset->layers()[static_cast<size_t>(layer)];
}

// ---- parameters ---------------------------------------------------------------------

const Animator::ParameterValue* Animator::Readable(int hash, std::string_view name, const char* operation,
                                                   AnimatorParameterType type,
                                                   AnimatorParameterType alsoAccepted) const {
    if (!m_asset) return nullptr;  // an animator without a controller has no parameters to speak of
    int index = m_asset->FindParameter(hash);
    if (index < 0) {
        Report(operation, hash, "no parameter " + Describe(name, hash) + " in '" + m_asset->name() + "'");
        return nullptr;
    }
    const auto& p = m_asset->parameters()[static_cast<size_t>(index)];
    // Two types are accepted so that GetBool can also read a trigger; the other accessors pass the
    // same type twice. No conversion is made: GetFloat on an Int parameter reports and returns 0.
    if (p.type != type && p.type != alsoAccepted) {
        Report(operation, hash, "parameter '" + p.name + "' is a " + ToString(p.type) + ", not a " + ToString(type));
        return nullptr;
    }
    return &m_values[static_cast<size_t>(index)];
}

Animator::ParameterValue* Animator::Writable(int hash, std::string_view name, const char* operation,
                                             AnimatorParameterType type, AnimatorParameterType alsoAccepted) {
    // The cast only takes off the const that Readable added, since this method is itself non-const
    // and m_values can be written.
    return const_cast<ParameterValue*>(Readable(hash, name, operation, type, alsoAccepted));
}

using PT = AnimatorParameterType;

void Animator::SetFloat(std::string_view name, float value) {
    if (auto* v = Writable(StringToHash(name), name, "SetFloat", PT::Float, PT::Float)) v->f = value;
}
void Animator::SetFloat(int hash, float value) {
    if (auto* v = Writable(hash, {}, "SetFloat", PT::Float, PT::Float)) v->f = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (auto* v = Writable(StringToHash(name), name, "SetInteger", PT::Int, PT::Int)) v->i = value;
}
void Animator::SetInteger(int hash, int value) {
    if (auto* v = Writable(hash, {}, "SetInteger", PT::Int, PT::Int)) v->i = value;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (auto* v = Writable(StringToHash(name), name, "SetBool", PT::Bool, PT::Bool)) v->b = value;
}
void Animator::SetBool(int hash, bool value) {
    if (auto* v = Writable(hash, {}, "SetBool", PT::Bool, PT::Bool)) v->b = value;
}
// A trigger shares the bool slot. It stays set over any number of updates until a transition that
// tests it is taken, ResetTrigger clears it, or Rebind restores the default.
void Animator::SetTrigger(std::string_view name) {
    if (auto* v = Writable(StringToHash(name), name, "SetTrigger", PT::Trigger, PT::Trigger)) v->b = true;
}
void Animator::SetTrigger(int hash) {
    if (auto* v = Writable(hash, {}, "SetTrigger", PT::Trigger, PT::Trigger)) v->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* v = Writable(StringToHash(name), name, "ResetTrigger", PT::Trigger, PT::Trigger)) v->b = false;
}
void Animator::ResetTrigger(int hash) {
    if (auto* v = Writable(hash, {}, "ResetTrigger", PT::Trigger, PT::Trigger)) v->b = false;
}
float Animator::GetFloat(std::string_view name) const {
    const auto* v = Readable(StringToHash(name), name, "GetFloat", PT::Float, PT::Float);
    return v ? v->f : 0.0f;
}
float Animator::GetFloat(int hash) const {
    const auto* v = Readable(hash, {}, "GetFloat", PT::Float, PT::Float);
    return v ? v->f : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    const auto* v = Readable(StringToHash(name), name, "GetInteger", PT::Int, PT::Int);
    return v ? v->i : 0;
}
int Animator::GetInteger(int hash) const {
    const auto* v = Readable(hash, {}, "GetInteger", PT::Int, PT::Int);
    return v ? v->i : 0;
}
bool Animator::GetBool(std::string_view name) const {
    // Reading a trigger this way does not consume it.
    const auto* v = Readable(StringToHash(name), name, "GetBool", PT::Bool, PT::Trigger);
    return v && v->b;
}
bool Animator::GetBool(int hash) const {
    const auto* v = Readable(hash, {}, "GetBool", PT::Bool, PT::Trigger);
    return v && v->b;
}
// Asks without reporting, so callers can probe for a parameter that may be absent.
bool Animator::HasParameter(int hash) const { return m_asset && m_asset->FindParameter(hash) >= 0; }

// ---- layers and states --------------------------------------------------------------

int Animator::layerCount() const { return m_asset ? static_cast<int>(m_asset->layers().size()) : 0; }

// The first layer with a matching name wins. Without a controller layerCount() is 0, so the result
// is -1.
int Animator::GetLayerIndex(std::string_view layerName) const {
    for (int i = 0; i < layerCount(); ++i) {
        if (m_asset->layers()[static_cast<size_t>(i)].name == layerName) return i;
    }
    return -1;
}

const std::string& Animator::GetLayerName(int layer) const {
    const auto* l = FindLayer(layer, "GetLayerName");
    return l ? l->name : kEmpty;
}

bool Animator::HasState(int layer, int stateHash) const {
    // The range is checked here instead of through FindLayer, so that a mere question logs
    // nothing.
    if (!m_asset || layer < 0 || layer >= layerCount()) return false;
    return m_asset->layers()[static_cast<size_t>(layer)].FindState(stateHash) >= 0;
}

AnimatorStateInfo Animator::Info(const AnimatorController::Layer& layer, int state, double time) {
    const auto& s = layer.states[static_cast<size_t>(state)];
    AnimatorStateInfo info;
    info.shortNameHash = s.shortNameHash;
    info.fullPathHash = s.fullPathHash;
    // Time counts in state lengths and is not wrapped: 2.25 on a looping state means two full
    // passes and a quarter of the third. It is kept as a double and narrowed only for the caller.
    info.normalizedTime = static_cast<float>(time);
    info.length = s.length;
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    const auto* l = FindLayer(layer, "GetCurrentAnimatorStateInfo");
    if (!l) return {};
    const LayerState& ls = m_layers[static_cast<size_t>(layer)];
    return Info(*l, ls.current, ls.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    const auto* l = FindLayer(layer, "GetNextAnimatorStateInfo");
    if (!l) return {};
    const LayerState& ls = m_layers[static_cast<size_t>(layer)];
    // A negative next marks that no transition is running, and a default info is returned.
    if (ls.next < 0) return {};
    return Info(*l, ls.next, ls.nextTime);
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
    if (!FindLayer(layer, "GetAnimatorTransitionInfo")) return {};
    const LayerState& ls = m_layers[static_cast<size_t>(layer)];
    if (ls.next < 0) return {};
    AnimatorTransitionInfo info;
    info.duration = ls.transitionDuration;
    // With 0.1 s elapsed of 0.4 s this gives 0.25. The test keeps a zero duration from being a
    // divisor.
    info.normalizedTime = ls.transitionDuration > 0.0f ? ls.transitionElapsed / ls.transitionDuration : 1.0f;
    info.anyState = ls.transitionFromAnyState;
    return info;
}

bool Animator::IsInTransition(int layer) const {
    if (!FindLayer(layer, "IsInTransition")) return false;
    return m_layers[static_cast<size_t>(layer)].next >= 0;
}

std::span<const AnimatorClip> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    const auto* l = FindLayer(layer, "GetCurrentAnimatorClipInfo");
    if (!l) return {};
    // The span views clips owned by the controller asset, so it must not be kept after the
    // controller is replaced.
    return l->states[static_cast<size_t>(m_layers[static_cast<size_t>(layer)].current)].clips;
}

std::span<const AnimatorClip> Animator::GetNextAnimatorClipInfo(int layer) const {
    const auto* l = FindLayer(layer, "GetNextAnimatorClipInfo");
    if (!l) return {};
    int next = m_layers[static_cast<size_t>(layer)].next;
    if (next < 0) return {};
    return l->states[static_cast<size_t>(next)].clips;
}

const std::string& Animator::GetCurrentStateName(int layer) const {
    const auto* l = FindLayer(layer, "GetCurrentStateName");
    if (!l) return kEmpty;
    return l->states[static_cast<size_t>(m_layers[static_cast<size_t>(layer)].current)].name;
}

// ---- playing ------------------------------------------------------------------------

bool Animator::Resolve(int stateHash, std::string_view name, int& layer, int& state, const char* operation) const {
    if (!m_asset) {
        // The fixed key 0 limits this to one report per operation, whatever state was asked for.
        Report(operation, 0, "the animator has no controller");
        return false;
    }
    if (layer == -1) {
        for (int i = 0; i < layerCount(); ++i) {
            state = m_asset->layers()[static_cast<size_t>(i)].FindState(stateHash);
            if (state >= 0) {
                layer = i;
                return true;
            }
        }
        Report(operation, stateHash,
               "no state " + Describe(name, stateHash) + " on any layer of '" + m_asset->name() + "'");
        return false;
    }
    const auto* l = FindLayer(layer, operation);
    if (!l) return false;
    state = l->FindState(stateHash);
    if (state < 0) {
        Report(operation, stateHash,
               "no state " + Describe(name, stateHash) + " on layer '" + l->name + "' of '" + m_asset->name() + "'");
        return false;
    }
    return true;
}

// Stores the request without touching the playing state, so the state getters show the old state
// until the next Update. A later Play or CrossFade on the same layer before then replaces this
// one.
void Animator::PlayNamed(int stateHash, std::string_view name, int layer, float normalizedTime) {
    int state = -1;
    if (!Resolve(stateHash, name, layer, state, "Play")) return;
    Request& r = m_layers[static_cast<size_t>(layer)].pending;
    r = {};
    r.kind = Request::Kind::Play;
    r.state = state;
    // A NaN would spread through every later time sum. The special value kKeepTime is passed on
    // and handled in Apply.
    r.time = std::isnan(normalizedTime) ? 0.0f : normalizedTime;
}

void Animator::CrossFadeNamed(int stateHash, std::string_view name, float duration, int layer, float offset,
                              bool fixed) {
    int state = -1;
    if (!Resolve(stateHash, name, layer, state, fixed ? "CrossFadeInFixedTime" : "CrossFade")) return;
    Request& r = m_layers[static_cast<size_t>(layer)].pending;
    r = {};
    r.kind = Request::Kind::CrossFade;
    r.state = state;
    // A negative, NaN or infinite duration becomes 0, which StartTransition treats as an immediate
    // switch.
    r.duration = std::isfinite(duration) && duration > 0.0f ? duration : 0.0f;
    r.time = std::isfinite(offset) ? offset : 0.0f;
    // Fixed means that duration and offset are in seconds; otherwise they are fractions of a
    // state's length. Apply converts them, because the source state is known only then.
    r.fixed = fixed;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    PlayNamed(StringToHash(stateName), stateName, layer, normalizedTime);
}
void Animator::Play(int stateHash, int layer, float normalizedTime) { PlayNamed(stateHash, {}, layer, normalizedTime); }
void Animator::CrossFade(std::string_view stateName, float duration, int layer, float offset) {
    CrossFadeNamed(StringToHash(stateName), stateName, duration, layer, offset, false);
}
void Animator::CrossFade(int stateHash, float duration, int layer, float offset) {
    CrossFadeNamed(stateHash, {}, duration, layer, offset, false);
}
void Animator::CrossFadeInFixedTime(std::string_view stateName, float duration, int layer, float offset) {
    CrossFadeNamed(StringToHash(stateName), stateName, duration, layer, offset, true);
}
void Animator::CrossFadeInFixedTime(int stateHash, float duration, int layer, float offset) {
    CrossFadeNamed(stateHash, {}, duration, layer, offset, true);
}

// ---- evaluation ---------------------------------------------------------------------

void Animator::Update() {
    const Time& t = world().time();
    Update(m_updateMode == AnimatorUpdateMode::UnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void Animator::Update(float deltaTime) {
    if (!m_asset) return;
    // The speed scales state times and transition progress alike, on all layers. A negative speed
    // plays states backwards.
    const float dt = deltaTime * m_speed;
    for (size_t i = 0; i < m_layers.size(); ++i) Evaluate(i, dt);
}

// Returns the new time in state lengths. With a length of 2 s, speed 1 and dt 0.5 s, the time
// grows by 0.25. Looping is not applied, so the whole part goes on counting passes.
double Animator::Advance(const AnimatorController::State& s, double time, float dt) {
    const double rate = static_cast<double>(dt) * s.speed;
    // A state that takes no time has played through as soon as any time passes.
    if (s.length <= 0.0f) return rate > 0.0 ? std::max(time, 1.0) : time;
    return time + rate / s.length;
}

// Tells whether this step, from before to after, allows leaving at the exit time. For a loop with
// exit time 0.75, a step from 1.7 to 1.8 passes: after - exit is 1.05 and before - exit is 0.95,
// so the floor rises from 0 to 1. Playing backwards never raises it.
bool Animator::ExitTimeReached(const AnimatorController::State& s, const AnimatorController::Transition& t,
                               double before, double after) {
    const double exit = t.exitTime;
    // Advance lifts a state without length only to 1, so a later exit time such as 1.5 is cut to 1
    // or it might never be reached.
    if (s.length <= 0.0f) return after >= std::min(exit, 1.0);
    // A non-looping state holds its end, so a late condition still leaves once past the exit time.
    if (!s.loop) return after >= exit;
    // A loop offers an exit time below 1 on every pass, a later one only once.
    if (exit < 1.0) return std::floor(after - exit) > std::floor(before - exit);
    // Only the step that crosses the exit time counts. If the conditions fail in that step, the
    // chance does not return as the loop plays on.
    return before < exit && after >= exit;
}

// All conditions must hold, so a transition without any passes at once.
bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
    for (const auto& c : t.conditions) {
        const auto& p = m_asset->parameters()[static_cast<size_t>(c.parameter)];
        const ParameterValue& v = m_values[static_cast<size_t>(c.parameter)];
        // Integers are compared as floats against the float threshold. If and IfNot ignore this
        // number and read the bool slot, which serves bools and triggers.
        const float number = p.type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = v.b; break;
            case AnimatorConditionMode::IfNot: ok = !v.b; break;
            case AnimatorConditionMode::Greater: ok = number > c.threshold; break;
            case AnimatorConditionMode::Less: ok = number < c.threshold; break;
            case AnimatorConditionMode::Equals: ok = number == c.threshold; break;
            case AnimatorConditionMode::NotEqual: ok = number != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Called only for the transition that is taken, so a trigger tested by a rejected one stays set.
// Layers share m_values, so a layer evaluated later in the same update no longer sees the trigger.
void Animator::ConsumeTriggers(const AnimatorController::Transition& t) {
    for (const auto& c : t.conditions) {
        if (m_asset->parameters()[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger) {
            m_values[static_cast<size_t>(c.parameter)].b = false;
        }
    }
}

void Animator::StartTransition(size_t layer, int target, float durationSeconds, double offset, bool fromAnyState) {
    LayerState& ls = m_layers[layer];
    // Without a duration the target becomes current right away and any running transition is
    // dropped. So when next is set, the duration is above 0.
    if (durationSeconds <= 0.0f) {
        ls.current = target;
        ls.time = offset;
        ls.next = -1;
        return;
    }
    ls.next = target;
    ls.nextTime = offset;
    ls.transitionDuration = durationSeconds;
    ls.transitionElapsed = 0.0f;
    ls.transitionFromAnyState = fromAnyState;
}

void Animator::Apply(size_t layer) {
    LayerState& ls = m_layers[layer];
    // A copy is needed, because the next line clears the request that ls.pending holds.
    const Request r = ls.pending;
    ls.pending = {};
    const auto& states = m_asset->layers()[layer].states;
    if (r.kind == Request::Kind::Play) {
        // Playing the state that is already playing, with no time given, lets it run on instead of
        // restarting it. During a transition this does not apply: the state starts again from 0
        // and the transition is cancelled.
        if (r.time == kKeepTime && ls.current == r.state && ls.next < 0) return;
        ls.current = r.state;
        ls.time = r.time == kKeepTime ? 0.0 : r.time;
        ls.next = -1;
        return;
    }
    // A cross-fade that interrupts another keeps the current state as its source.
    const auto& source = states[static_cast<size_t>(ls.current)];
    const auto& target = states[static_cast<size_t>(r.state)];
    // A relative duration is a share of the source state: 0.25 of a 2 s state is 0.5 s. A source
    // without length gives 0, an immediate switch.
    const float seconds = r.fixed ? r.duration : r.duration * source.length;
    double offset = r.time;
    // Seconds become state lengths of the target: 0.5 s into a 2 s state is 0.25. A target without
    // length starts at 0.
    if (r.fixed) offset = target.length > 0.0f ? r.time / target.length : 0.0;
    StartTransition(layer, r.state, seconds, offset, false);
}

void Animator::Evaluate(size_t layer, float dt) {
    LayerState& ls = m_layers[layer];
    // Must come before current is bound below, because applying a request can change ls.current.
    if (ls.pending.kind != Request::Kind::None) Apply(layer);
    const auto& l = m_asset->layers()[layer];
    const auto& current = l.states[static_cast<size_t>(ls.current)];
    // The time before the step is kept so that ExitTimeReached can tell what this step crossed.
    const double before = ls.time;
    ls.time = Advance(current, ls.time, dt);

    if (ls.next >= 0) {
        ls.nextTime = Advance(l.states[static_cast<size_t>(ls.next)], ls.nextTime, dt);
        // The absolute value lets a transition finish even when the animator plays backwards.
        ls.transitionElapsed += std::fabs(dt);
        if (ls.transitionElapsed >= ls.transitionDuration) {
            ls.current = ls.next;
            // The target has been advancing during the fade, so it carries on from its own time
            // and does not restart.
            ls.time = ls.nextTime;
            ls.next = -1;
        }
        // No new transition is looked for while one runs, nor in the step that ends it, so
        // triggers set meanwhile wait for a later update.
        return;
    }

    auto take = [&](const AnimatorController::Transition& t, bool anyState) {
        ConsumeTriggers(t);
        // current still refers to the source state here, so a relative duration is measured on the
        // state being left.
        const float seconds = t.fixedDuration ? t.duration : t.duration * current.length;
        StartTransition(layer, t.target, seconds, t.offset, anyState);
    };
    // Any-state transitions go before the state's own. In both lists the first that qualifies is
    // taken and ends the step, so list order is priority and a layer starts at most one per
    // update.
    for (const auto& t : l.anyState) {
        // Without this, a condition that stays true would restart the state on every update.
        if (t.target == ls.current && !t.canTransitionToSelf) continue;
        if (t.hasExitTime && !ExitTimeReached(current, t, before, ls.time)) continue;
        if (!ConditionsHold(t)) continue;
        take(t, true);
        return;
    }
    // The exit time is tested first, but a trigger is cleared only inside take, so failing either
    // test leaves the parameters unchanged.
    for (const auto& t : current.transitions) {
        if (t.hasExitTime && !ExitTimeReached(current, t, before, ls.time)) continue;
        if (!ConditionsHold(t)) continue;
        take(t, false);
        return;
    }
}

}  // namespace engine
