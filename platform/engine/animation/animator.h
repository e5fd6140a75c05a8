#pragma once

#include "platform/engine/animation/controller.h"
#include "platform/engine/scene/component.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The controllers that data may name, registered once at start-up.
class AnimatorControllers {
public:
    static void Add(std::string name, std::shared_ptr<const Controller> controller);
    /// The named controller, or null.
    static std::shared_ptr<const Controller> Find(std::string_view name);
};

/// Plays a controller's state machine on its object: parameters, ordered and any-state transitions,
/// cross-fades, state behaviours, key-framed clips on transforms and component fields, and clip events. The
/// world evaluates it at the animators step; `Evaluate(0)` evaluates it at once without advancing time and may
/// be called from a state behaviour's own callback.
class Animator : public Component {
public:
    /// The name of a registered controller (see `AnimatorControllers`) to play from creation; authored data
    /// names controllers this way.
    std::string controller;
    float speed = 1; ///< Playback rate of every layer; 0 holds the pose (a hit stun).
    BOOST_DESCRIBE_CLASS(Animator, (), (controller, speed), (), ())

    /// Plays `controller` from the default states; parameters take their defaults.
    void SetController(std::shared_ptr<const Controller> controller);
    const Controller* GetController() const { return playing_.get(); }

    /// Parameter access; an unknown name or a parameter of another type is an error.
    bool GetBool(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    /// Sets a trigger; it stays set until a transition that tests it fires.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    /// Advances every layer by `deltaSeconds`, fires due transitions and applies the pose.
    void Evaluate(float deltaSeconds);
    /// The current state of `layer`; during a cross-fade, the state being faded to.
    StateInfo CurrentState(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    /// The state being faded to while a cross-fade runs (the same as `CurrentState`), else none.
    std::optional<StateInfo> NextState(int layer = 0) const;
    /// The state being faded from while a cross-fade runs, else none.
    std::optional<StateInfo> FadingFrom(int layer = 0) const;
    /// Jumps to `state` of `layer` at `normalizedTime`, with the exit and enter callbacks.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
    /// As `Play`, naming the state by its short-name or full-path hash.
    void Play(std::uint32_t stateHash, int layer = 0, float normalizedTime = 0);
    /// Fades from the current state to the one with `stateHash` (short-name or full-path) over `seconds`.
    void CrossFade(std::uint32_t stateHash, float seconds, int layer = 0, float normalizedTime = 0);
    int LayerCount() const { return static_cast<int>(layers_.size()); }

    /// The hash used for state names: 32-bit FNV-1a of the text.
    static std::uint32_t StringToHash(std::string_view text);

protected:
    void OnCreate() override;
    void Animate(float deltaSeconds) override { Evaluate(deltaSeconds); }

private:
    struct LayerRun {
        bool entered = false;
        int current = -1;
        float time = 0;
        int fadingFrom = -1;
        float fromTime = 0;
        float fadeElapsed = 0;
        float fadeDuration = 0;
        std::vector<std::vector<std::unique_ptr<StateBehaviour>>> behaviours;
    };

    const Parameter& Find(std::string_view name, ParameterType type) const;
    int StateIndex(int layer, std::string_view name) const;
    int StateIndex(int layer, std::uint32_t hash) const;
    void Switch(int layer, int to, float seconds, float normalizedTime);
    StateInfo Info(int layer, int state, float time) const;
    float Length(int layer, int state) const;
    float NormalizedTime(int layer, int state, float time) const;
    void Advance(int layer, float deltaSeconds);
    const Transition* DueTransition(int layer) const;
    bool Holds(const Condition& condition) const;
    void Begin(int layer, const Transition& transition);
    void FinishFade(int layer);
    enum class Callback { Enter, Update, Exit };
    void Notify(int layer, int state, Callback callback);
    void FireEvents(int layer, int state, float from, float to);
    /// One (path, property) that the controller's curves drive, its property read once when the controller is
    /// set so that posing looks nothing up by text but the object's path.
    struct Channel {
        enum class Kind : std::uint8_t { Active, Position, Scale, Rotation, Field, Invalid };
        std::string path;
        std::string property;
        Kind kind = Kind::Invalid;
        int axis = 0;
        std::string head;                    ///< The component type's name of a field.
        std::string field;                   ///< The field path inside the component.
        const ComponentType* type = nullptr; ///< Found on first use when not yet registered.
        std::string error;                   ///< Why the property cannot be driven at all.
        bool reported = false;               ///< Its failure was logged once.
    };
    /// A layer's samples of every channel; `set` marks the channels it drives.
    struct Samples {
        std::vector<float> value;
        std::vector<std::uint8_t> set;
        void Clear(std::size_t channels);
    };

    void Bind();
    const Clip* ClipOf(int layer, int state) const;
    void ApplyPose();
    void Sample(int layer, int state, float time, Samples& samples) const;
    void Apply(Channel& channel, float value);

    std::shared_ptr<const Controller> playing_;
    std::map<std::string, float, std::less<>> values_;
    std::vector<LayerRun> layers_;
    int depth_ = 0;
    std::vector<Channel> channels_;               ///< In the order of (path, property).
    std::vector<std::vector<int>> curveChannels_; ///< Per clip, per curve: its channel.
    std::vector<std::vector<int>> stateClips_;    ///< Per layer, per state: its clip's index, or -1.
    Samples pose_, target_, source_;              ///< Reused from frame to frame.
};

} // namespace engine
