#pragma once
// An animator controller: the parameters, layers, states and transitions an Animator
// runs. It is described by plain records (…Def), written by hand in code or read from
// a JSON asset, and then built into an immutable AnimatorController that many
// animators share. Building checks the description and names the faulty field.
//
// Asset format (assets/Animators/Truck.json, resource path "Animators/Truck"):
//   {
//     "parameters": [{"name": "Open", "type": "Bool", "default": false},
//                    {"name": "Speed", "type": "Float", "default": 1.0},
//                    {"name": "Pulse", "type": "Trigger"}],
//     "layers": [{
//       "name": "Base Layer",
//       "defaultState": "Idle",                       // optional, else the first state
//       "states": [
//         {"name": "Idle", "length": 1.0, "loop": true,
//          "transitions": [{"to": "Pulse2", "conditions": [{"parameter": "Pulse", "mode": "If"}],
//                           "duration": 0.1}]},
//         {"name": "Pulse2", "length": 0.5, "speed": 2.0,
//          "transitions": [{"to": "Idle", "exitTime": 1.0, "duration": 0.25}]},
//         {"name": "Empty"}                            // no "length": a state with no clip
//       ],
//       "anyState": [{"to": "Idle", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}]}]
//     }]
//   }
// State: "name", "length" (seconds; gives the state a clip), "clip" (the clip's name,
// default the state's), "loop" (false), "speed" (1), "transitions".
// Transition: "to", "conditions" (all must hold), "exitTime" (normalised; when given
// the transition waits for it), "duration" (normalised to the source state's length,
// or seconds with "fixedDuration": true), "offset" (normalised start in the target),
// "canTransitionToSelf" (any-state transitions only, default false).
// Condition modes: "If", "IfNot" (bools; triggers take "If"), "Greater", "Less",
// "Equals", "NotEqual" (ints and floats, against "threshold").
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_types.h"
#include "platform/core/field_table.h"
#include "platform/core/load_context.h"

namespace engine {

struct AnimatorParameterDef {
    // How "default" was written in an asset, so building can check it against the type.
    enum class DefaultKind : uint8_t { Unset, Bool, Number };

    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    double defaultValue = 0.0;  // bools and triggers as 0 or 1
    DefaultKind defaultKind = DefaultKind::Unset;

    static void DescribeFields(FieldTable<AnimatorParameterDef>& t);
};

struct AnimatorConditionDef {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;

    static void DescribeFields(FieldTable<AnimatorConditionDef>& t);
};

struct AnimatorTransitionDef {
    std::string to;
    std::vector<AnimatorConditionDef> conditions;
    bool hasExitTime = false;
    float exitTime = 0.0f;  // normalised time of the source state
    float duration = 0.0f;  // normalised to the source state's length, or seconds when fixedDuration
    bool fixedDuration = false;
    float offset = 0.0f;  // normalised time the target starts at
    bool canTransitionToSelf = false;

    static void DescribeFields(FieldTable<AnimatorTransitionDef>& t);
};

struct AnimatorStateDef {
    std::string name;
    bool hasClip = false;
    std::string clip;     // the clip's name; empty means the state's name
    float length = 0.0f;  // seconds of the clip
    bool loop = false;
    float speed = 1.0f;
    std::vector<AnimatorTransitionDef> transitions;

    static void DescribeFields(FieldTable<AnimatorStateDef>& t);
};

struct AnimatorLayerDef {
    std::string name;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransitionDef> anyState;

    static void DescribeFields(FieldTable<AnimatorLayerDef>& t);
};

struct AnimatorControllerDef {
    std::string name;
    std::vector<AnimatorParameterDef> parameters;
    std::vector<AnimatorLayerDef> layers;

    static void DescribeFields(FieldTable<AnimatorControllerDef>& t);
};

class AnimatorController {
public:
    struct Parameter {
        std::string name;
        int hash = 0;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float defaultFloat = 0.0f;
        int defaultInt = 0;
        bool defaultBool = false;
    };
    struct Condition {
        int parameter = 0;  // index into parameters()
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0.0f;
    };
    struct Transition {
        int target = 0;  // state index in the layer
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 0.0f;
        float duration = 0.0f;
        bool fixedDuration = false;
        float offset = 0.0f;
        bool canTransitionToSelf = false;
    };
    struct State {
        std::string name;
        int shortNameHash = 0;
        int fullPathHash = 0;
        float length = 0.0f;
        float speed = 1.0f;
        bool loop = false;
        std::vector<AnimatorClip> clips;  // none, or the one clip
        std::vector<Transition> transitions;
    };
    struct Layer {
        std::string name;
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> anyState;

        int FindState(int hash) const;  // -1 when absent; matches short or full-path hashes
    };

    // Checks and builds a description. On a fault returns null and sets error to
    // "<where>, field 'layers[0].states[1].transitions[0].to': unknown state 'Run'".
    static std::shared_ptr<const AnimatorController> Build(const AnimatorControllerDef& def, std::string* error);
    // The same, reporting through an asset's load context.
    static std::shared_ptr<const AnimatorController> Build(const AnimatorControllerDef& def, LoadContext& ctx);
    // Reads and builds a controller from the text of a JSON file; file names it in messages.
    static std::shared_ptr<const AnimatorController> Parse(const std::string& text, const std::string& file,
                                                           std::string* error);
    // Loads a controller from a file path (not cached).
    static std::shared_ptr<const AnimatorController> LoadFile(const std::string& path, std::string* error);
    // Loads a controller by resource path ("Animators/Truck"). Built controllers are
    // cached by file, so every animator naming one asset shares it.
    static std::shared_ptr<const AnimatorController> Load(std::string_view resourcePath, std::string* error);
    static void ClearCache();

    const std::string& name() const { return m_name; }
    const std::vector<Parameter>& parameters() const { return m_parameters; }
    const std::vector<Layer>& layers() const { return m_layers; }
    int FindParameter(int hash) const;  // -1 when absent

private:
    std::string m_name;
    std::vector<Parameter> m_parameters;
    std::vector<Layer> m_layers;
};

}  // namespace engine
