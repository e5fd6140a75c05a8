/*
 * Runs layered animation state machines and writes the result onto scene objects. Setting a
 * controller seeds the parameter values, creates the state behaviours and resolves every animated
 * property into a numbered channel. Each evaluation then enters, advances and switches the states
 * of each layer in turn, and finally samples the clips into channel buffers and applies them.
 * Callbacks and events run in the middle of this and may call back into the animator or replace
 * its controller, so several steps compare playing_ with the controller they began with before
 * going on. Controllers and behaviour types come from two name registries, each behind its own
 * mutex.
 */
#include "platform/engine/animation/animator.h"

#include "platform/engine/platform/logger.h"
#include "platform/engine/scene/object.h"

#include <cmath>
#include <mutex>
#include <stdexcept>

namespace engine {
namespace {

// A state behaviour may call Evaluate from its callback, which could recurse without end. Four
// evaluations may be nested; a fifth returns at once.
constexpr int MaxNestedEvaluations = 4;
// Bounds a cycle of transitions that are all due at once, such as A to B and B to A without
// conditions, which would otherwise never leave the loop in Evaluate.
constexpr int MaxTransitionsPerEvaluation = 8;

std::mutex behaviourTypesMutex;
// The map is built on the first call, so registration does not depend on the order in which static
// objects are initialised. Callers must hold behaviourTypesMutex.
std::map<std::string, StateBehaviourTypes::Factory, std::less<>>& BehaviourTypes() {
    static std::map<std::string, StateBehaviourTypes::Factory, std::less<>> types;
    return types;
}

} // namespace

void StateBehaviourTypes::Add(std::string name, Factory factory) {
    std::scoped_lock lock(behaviourTypesMutex);
    // Adding a name again replaces its factory.
    BehaviourTypes()[std::move(name)] = std::move(factory);
}

static std::mutex controllersMutex;
static std::map<std::string, std::shared_ptr<const Controller>, std::less<>>& Controllers() {
    static std::map<std::string, std::shared_ptr<const Controller>, std::less<>> controllers;
    return controllers;
}

void AnimatorControllers::Add(std::string name, std::shared_ptr<const Controller> controller) {
    std::scoped_lock lock(controllersMutex);
    Controllers()[std::move(name)] = std::move(controller);
}

// The returned pointer shares ownership, so a controller stays alive for its users even after Add
// replaces the entry under the same name.
std::shared_ptr<const Controller> AnimatorControllers::Find(std::string_view name) {
    std::scoped_lock lock(controllersMutex);
    auto found = Controllers().find(name);
    return found == Controllers().end() ? nullptr : found->second;
}

std::unique_ptr<StateBehaviour> StateBehaviourTypes::Create(std::string_view name) {
    Factory factory;
    {
        std::scoped_lock lock(behaviourTypesMutex);
        auto found = BehaviourTypes().find(name);
        if (found == BehaviourTypes().end()) return nullptr;
        factory = found->second;
    }
    // Made outside the lock: a behaviour may name further behaviour types as it is made.
    return factory();
}

const Clip* Controller::FindClip(std::string_view name) const {
    for (const Clip& clip : clips)
        if (clip.name == name) return &clip;
    return nullptr;
}

namespace {

/// FNV-1a continued over `text` from `hash`, so that a joined text hashes without being joined.
std::uint32_t HashOn(std::uint32_t hash, std::string_view text) {
    for (char c : text) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed: 0xE9 would
        // otherwise flip the upper 24 bits as well and change the hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

/// The hash of "<layer>.<state>".
std::uint32_t FullPathHash(const Layer& layer, const State& state) {
    // Feeding the three pieces in turn gives the same value as StringToHash on the joined text, so
    // callers can hash a full path themselves and still match.
    return HashOn(HashOn(HashOn(2166136261u, layer.name), "."), state.name);
}

} // namespace

std::uint32_t Animator::StringToHash(std::string_view text) {
    return HashOn(2166136261u, text);
}

// A controller already given through SetController wins over the authored name. An unregistered
// name throws.
void Animator::OnCreate() {
    if (controller.empty() || playing_) return;
    auto found = AnimatorControllers::Find(controller);
    if (!found) throw std::invalid_argument("No animator controller named \"" + controller + "\"");
    SetController(std::move(found));
}

// Drops all progress of the previous controller, including its behaviours, without sending Exit
// callbacks. No state is entered here; the first Evaluate, or a Play, does that. An unknown
// behaviour name throws.
void Animator::SetController(std::shared_ptr<const Controller> next) {
    playing_ = std::move(next);
    values_.clear();
    layers_.clear();
    // Bind reads playing_, so it follows the assignment. It also runs for a null controller, to
    // empty the channels of the old one.
    Bind();
    if (!playing_) return;
    // Every parameter type is stored as a float; a bool or trigger is 0 or 1.
    for (const Parameter& parameter : playing_->parameters) values_[parameter.name] = parameter.defaultValue;
    for (const Layer& layer : playing_->layers) {
        LayerRun& run = layers_.emplace_back();
        for (const State& state : layer.states) {
            // A state without behaviours still gets an empty list, so that this vector can be
            // indexed by state number.
            auto& behaviours = run.behaviours.emplace_back();
            for (const std::string& name : state.behaviours) {
                auto behaviour = StateBehaviourTypes::Create(name);
                if (!behaviour) throw std::invalid_argument("Unknown state behaviour \"" + name + "\"");
                behaviours.push_back(std::move(behaviour));
            }
        }
    }
}

// Works in three passes: collect the distinct (path, property) pairs, number them and parse each
// property, then translate curves to channel numbers and states to clip numbers. After that,
// sampling works on indices alone.
void Animator::Bind() {
    channels_.clear();
    curveChannels_.clear();
    stateClips_.clear();
    if (!playing_) return;
    using Key = std::pair<std::string_view, std::string_view>;
    // The keys are views into the controller's own strings, which playing_ keeps alive. Curves of
    // different clips that drive the same pair fall on one key and so share a channel, which is
    // what lets a cross-fade blend them.
    std::map<Key, int> index;
    for (const Clip& clip : playing_->clips)
        for (const Curve& curve : clip.curves) index.emplace(Key(curve.path, curve.property), 0);
    for (auto& [key, channelIndex] : index) {
        channelIndex = static_cast<int>(channels_.size());
        Channel& channel = channels_.emplace_back();
        channel.path = key.first;
        channel.property = key.second;
        if (channel.property == "active") {
            channel.kind = Channel::Kind::Active;
            continue;
        }
        const std::size_t dot = channel.property.find('.');
        if (dot == std::string::npos) {
            // The kind stays Invalid, so Apply later throws this text and ApplyPose logs it,
            // instead of the whole controller being refused.
            channel.error = "no such property";
            continue;
        }
        // Only the first dot splits: "Light.color.r" gives the head "Light" and the field
        // "color.r".
        channel.head = channel.property.substr(0, dot);
        channel.field = channel.property.substr(dot + 1);
        if (channel.head == "position" || channel.head == "scale" || channel.head == "rotation") {
            const std::string& rest = channel.field;
            if (rest == "x" || rest == "y" || rest == "z") {
                // Relies on x, y and z being consecutive characters: 'y' - 'x' is 1, the index of
                // y in a vector.
                channel.axis = rest[0] - 'x';
                channel.kind = channel.head == "position" ? Channel::Kind::Position
                               : channel.head == "scale"  ? Channel::Kind::Scale
                                                          : Channel::Kind::Rotation;
            } else {
                channel.error = "no axis " + rest;
            }
        } else {
            channel.kind = Channel::Kind::Field;
            // May be null when the type is not registered yet; Apply then looks again.
            channel.type = ComponentTypes::Find(channel.head);
        }
    }
    for (const Clip& clip : playing_->clips) {
        auto& curves = curveChannels_.emplace_back();
        for (const Curve& curve : clip.curves) curves.push_back(index.at(Key(curve.path, curve.property)));
    }
    for (const Layer& layer : playing_->layers) {
        auto& states = stateClips_.emplace_back();
        for (const State& state : layer.states) {
            const Clip* clip = state.clip.empty() ? nullptr : playing_->FindClip(state.clip);
            // FindClip returns a pointer into the clips vector, so the subtraction yields its
            // index. A missing or unknown clip becomes -1, and such a state drives no channels.
            states.push_back(clip ? static_cast<int>(clip - playing_->clips.data()) : -1);
        }
    }
    // Sized here so that the first cross-fade does not allocate either.
    for (Samples* samples : {&pose_, &target_, &source_}) samples->Clear(channels_.size());
}

const Clip* Animator::ClipOf(int layer, int state) const {
    const int clip = stateClips_[static_cast<std::size_t>(layer)][static_cast<std::size_t>(state)];
    return clip < 0 ? nullptr : &playing_->clips[static_cast<std::size_t>(clip)];
}

// Throws both for an unknown name and for a known name of another type, so every typed getter and
// setter checks its type here.
const Parameter& Animator::Find(std::string_view name, ParameterType type) const {
    if (playing_) {
        for (const Parameter& parameter : playing_->parameters) {
            if (parameter.name == name) {
                if (parameter.type != type) break;
                return parameter;
            }
        }
    }
    throw std::invalid_argument("The animator on \"" + GetObject().Path() + "\" has no parameter \"" +
                                std::string(name) + "\" of that type");
}

bool Animator::HasParameter(std::string_view name) const {
    return values_.find(name) != values_.end();
}

bool Animator::GetBool(std::string_view name) const {
    // The lookup cannot miss: Find has thrown for unknown names, and SetController stored a value
    // for every parameter.
    return values_.find(Find(name, ParameterType::Bool).name)->second != 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    values_[Find(name, ParameterType::Bool).name] = value ? 1.0f : 0.0f;
}
float Animator::GetFloat(std::string_view name) const {
    return values_.find(Find(name, ParameterType::Float).name)->second;
}
void Animator::SetFloat(std::string_view name, float value) {
    values_[Find(name, ParameterType::Float).name] = value;
}
void Animator::SetTrigger(std::string_view name) {
    values_[Find(name, ParameterType::Trigger).name] = 1.0f;
}
void Animator::ResetTrigger(std::string_view name) {
    values_[Find(name, ParameterType::Trigger).name] = 0.0f;
}

int Animator::StateIndex(int layer, std::string_view name) const {
    const auto& states = playing_->layers.at(static_cast<std::size_t>(layer)).states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    throw std::invalid_argument("No state \"" + std::string(name) + "\" in layer " + std::to_string(layer));
}

int Animator::StateIndex(int layer, std::uint32_t hash) const {
    const Layer& l = playing_->layers.at(static_cast<std::size_t>(layer));
    for (std::size_t i = 0; i < l.states.size(); ++i) {
        // Either form of the name matches, and the first matching state in the layer wins.
        if (StringToHash(l.states[i].name) == hash || FullPathHash(l, l.states[i]) == hash) return static_cast<int>(i);
    }
    throw std::invalid_argument("No state with hash " + std::to_string(hash) + " in layer " + std::to_string(layer));
}

// A state without a clip, or with one of no length, counts as one second long. NormalizedTime and
// the wrapping of looping clips can therefore divide by the result.
float Animator::Length(int layer, int state) const {
    const Clip* clip = ClipOf(layer, state);
    return clip && clip->length > 0 ? clip->length : 1.0f;
}

// A time parameter replaces the clock and is returned as it is. Otherwise the value is not
// wrapped: 3 seconds into a 2 second clip gives 1.5, so it keeps growing while a clip loops.
float Animator::NormalizedTime(int layer, int state, float time) const {
    const State& s = playing_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    if (!s.timeParameter.empty()) return GetFloat(s.timeParameter);
    return time / Length(layer, state);
}

StateInfo Animator::Info(int layer, int state, float time) const {
    const Layer& l = playing_->layers[static_cast<std::size_t>(layer)];
    const State& s = l.states[static_cast<std::size_t>(state)];
    return StateInfo{s.name, StringToHash(s.name), FullPathHash(l, s), NormalizedTime(layer, state, time),
                     Length(layer, state)};
}

StateInfo Animator::CurrentState(int layer) const {
    if (layer < 0 || layer >= LayerCount()) throw std::out_of_range("No animator layer " + std::to_string(layer));
    const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    // Before the first evaluation the layer has no state yet, so the default one is reported at
    // time 0 without entering it. A layer without states gives an empty StateInfo.
    if (run.current < 0) {
        const Layer& l = playing_->layers[static_cast<std::size_t>(layer)];
        if (l.states.empty()) return StateInfo{};
        return Info(layer, l.defaultState.empty() ? 0 : StateIndex(layer, l.defaultState), 0);
    }
    return Info(layer, run.current, run.time);
}

bool Animator::IsInTransition(int layer) const {
    return layers_.at(static_cast<std::size_t>(layer)).fadingFrom >= 0;
}

std::optional<StateInfo> Animator::NextState(int layer) const {
    if (!IsInTransition(layer)) return std::nullopt;
    // The target becomes current as soon as a fade begins, so the current state is already the
    // next one.
    return CurrentState(layer);
}

std::optional<StateInfo> Animator::FadingFrom(int layer) const {
    const LayerRun& run = layers_.at(static_cast<std::size_t>(layer));
    if (run.fadingFrom < 0) return std::nullopt;
    return Info(layer, run.fadingFrom, run.fromTime);
}

void Animator::Notify(int layer, int state, Callback callback) {
    // Leaves early to save building the info, which hashes the state's names.
    if (layers_[static_cast<std::size_t>(layer)].behaviours[static_cast<std::size_t>(state)].empty()) return;
    const StateInfo info = Info(layer, state, layers_[static_cast<std::size_t>(layer)].time);
    // Copy the list: a callback may replace the controller.
    std::vector<StateBehaviour*> behaviours;
    for (auto& behaviour : layers_[static_cast<std::size_t>(layer)].behaviours[static_cast<std::size_t>(state)])
        behaviours.push_back(behaviour.get());
    const auto* started = playing_.get();
    for (StateBehaviour* behaviour : behaviours) {
        // The remaining pointers belong to the layers of the old controller, which SetController
        // has cleared, so they must not be used after a change.
        if (playing_.get() != started) return;
        try {
            switch (callback) {
            case Callback::Enter:
                behaviour->OnStateEnter(*this, info, layer);
                break;
            case Callback::Update:
                behaviour->OnStateUpdate(*this, info, layer);
                break;
            case Callback::Exit:
                behaviour->OnStateExit(*this, info, layer);
                break;
            }
        } catch (...) {
            // An exception ends only the callback that threw it; the remaining behaviours are
            // still called.
            Logger::Exception("Error in a behaviour of state " + info.name, std::current_exception());
        }
    }
}

// With a delta of 0 no time passes, so no clip events or Update callbacks occur, but due
// transitions still fire and the pose is applied.
void Animator::Evaluate(float deltaSeconds) {
    if (!playing_ || depth_ >= MaxNestedEvaluations) return;
    ++depth_;
    const auto* started = playing_.get();
    for (int layer = 0; layer < LayerCount() && playing_.get() == started; ++layer) {
        LayerRun& run = layers_[static_cast<std::size_t>(layer)];
        const Layer& l = playing_->layers[static_cast<std::size_t>(layer)];
        if (l.states.empty()) continue;
        // The default state is entered on the first evaluation. Play and CrossFade set the flag
        // too, so a state chosen before then is not overwritten.
        if (!run.entered) {
            run.entered = true;
            run.current = l.defaultState.empty() ? 0 : StateIndex(layer, l.defaultState);
            run.time = 0;
            Notify(layer, run.current, Callback::Enter);
        }
        if (deltaSeconds > 0 && speed > 0) Advance(layer, deltaSeconds * speed);
        // A state just entered may have a due transition of its own, so the test repeats until
        // none is due or the limit is reached.
        for (int i = 0; i < MaxTransitionsPerEvaluation && playing_.get() == started; ++i) {
            const Transition* transition = DueTransition(layer);
            if (!transition) break;
            Begin(layer, *transition);
        }
    }
    --depth_;
    // An event may have destroyed the animated object ("Destroy" at a clip's end): nothing is left to pose.
    if (playing_.get() == started && !GetObject().IsDestroyed()) ApplyPose();
}

void Animator::Advance(int layer, float deltaSeconds) {
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    const State& state =
        playing_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(run.current)];
    float rate = state.speed;
    // The factors multiply: a step of 0.1 seconds in a state of speed 2 whose parameter is 0.5 has
    // a rate of 1 and moves the time by 0.1.
    if (!state.speedParameter.empty()) rate *= GetFloat(state.speedParameter);
    const float before = run.time;
    run.time += deltaSeconds * rate;
    if (run.fadingFrom >= 0) {
        run.fromTime += deltaSeconds;
        // Fades are counted without the state's rate, so a slow or fast state does not change how
        // long its fade takes.
        run.fadeElapsed += deltaSeconds;
        if (run.fadeElapsed >= run.fadeDuration) FinishFade(layer);
    }
    FireEvents(layer, run.current, before, run.time);
    Notify(layer, run.current, Callback::Update);
}

// All values are floats, so If and IfNot serve bools and triggers alike by testing against zero.
// An unknown parameter throws rather than counting as false.
bool Animator::Holds(const Condition& condition) const {
    auto found = values_.find(condition.parameter);
    if (found == values_.end())
        throw std::invalid_argument("A transition tests the unknown parameter \"" + condition.parameter + "\"");
    const float value = found->second;
    switch (condition.mode) {
    case ConditionMode::If:
        return value != 0;
    case ConditionMode::IfNot:
        return value == 0;
    case ConditionMode::Greater:
        return value > condition.threshold;
    case ConditionMode::Less:
        return value < condition.threshold;
    case ConditionMode::Equals:
        return value == condition.threshold;
    case ConditionMode::NotEqual:
        return value != condition.threshold;
    }
    return false;
}

// Any-state transitions, those with an empty source, come before the current state's own. Within
// each group the order of the list decides, and the first due one is taken.
const Transition* Animator::DueTransition(int layer) const {
    const Layer& l = playing_->layers[static_cast<std::size_t>(layer)];
    const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    const std::string& current = l.states[static_cast<std::size_t>(run.current)].name;
    auto due = [&](const Transition& transition) {
        // A negative exit time means none. An exit time of 0.75 on a 2 second clip holds the
        // transition back until 1.5 seconds, and every condition must hold as well.
        if (transition.exitTime >= 0 && NormalizedTime(layer, run.current, run.time) < transition.exitTime)
            return false;
        for (const Condition& condition : transition.conditions)
            if (!Holds(condition)) return false;
        return true;
    };
    for (const Transition& transition : l.transitions) {
        // Without the check for self, an any-state transition whose condition stays true would
        // restart its own target again and again.
        if (transition.from.empty() && (transition.to != current || transition.canTransitionToSelf) && due(transition))
            return &transition;
    }
    for (const Transition& transition : l.transitions)
        if (transition.from == current && due(transition)) return &transition;
    return nullptr;
}

void Animator::FinishFade(int layer) {
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    // Cleared before the callback, so that a callback which evaluates or switches the layer finds
    // no fade left to finish, and Exit is not sent twice for it.
    const int from = std::exchange(run.fadingFrom, -1);
    if (from >= 0) Notify(layer, from, Callback::Exit);
}

// Called straight after DueTransition picked the transition. Its conditions have therefore been
// through Holds, which throws on unknown names, so the search below finds each parameter.
void Animator::Begin(int layer, const Transition& transition) {
    for (const Condition& condition : transition.conditions) {
        const Parameter& parameter = *std::find_if(playing_->parameters.begin(), playing_->parameters.end(),
                                                   [&](const Parameter& p) { return p.name == condition.parameter; });
        // Triggers are used up before any callback runs; a nested evaluation would otherwise see
        // them still set and fire again. Bools and numbers keep their values.
        if (parameter.type == ParameterType::Trigger) values_[parameter.name] = 0;
    }
    const int to = StateIndex(layer, transition.to);
    // Only two states blend at a time. If A is still fading to B when B moves on to C, A gets its
    // Exit now and the new fade runs from B to C.
    FinishFade(layer);
    // Fetched after FinishFade, whose callback may have changed the layers.
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    const int from = run.current;
    const float fromTime = run.time;
    run.current = to;
    run.time = 0;
    if (transition.duration > 0) {
        // The old state keeps playing while it fades, and its Exit waits for FinishFade. Without a
        // duration it leaves at once.
        run.fadingFrom = from;
        run.fromTime = fromTime;
        run.fadeElapsed = 0;
        run.fadeDuration = transition.duration;
    } else {
        Notify(layer, from, Callback::Exit);
    }
    // The Exit callback may have replaced the controller or moved the layer elsewhere; Enter is
    // sent only if the target is still current.
    if (layers_.size() > static_cast<std::size_t>(layer) && layers_[static_cast<std::size_t>(layer)].current == to)
        Notify(layer, to, Callback::Enter);
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    Switch(layer, StateIndex(layer, state), 0, normalizedTime);
}

void Animator::Play(std::uint32_t stateHash, int layer, float normalizedTime) {
    Switch(layer, StateIndex(layer, stateHash), 0, normalizedTime);
}

void Animator::CrossFade(std::uint32_t stateHash, float seconds, int layer, float normalizedTime) {
    Switch(layer, StateIndex(layer, stateHash), seconds, normalizedTime);
}

// Shared by Play, which passes 0 seconds, and CrossFade. It tests no conditions and resets no
// triggers, and it applies the pose at once instead of waiting for the next evaluation.
void Animator::Switch(int layer, int to, float seconds, float normalizedTime) {
    LayerRun& run = layers_.at(static_cast<std::size_t>(layer));
    FinishFade(layer);
    // A layer not yet entered has nothing to leave, so it gets neither a fade nor an Exit
    // callback.
    const int from = run.entered ? run.current : -1;
    const float fromTime = run.time;
    run.entered = true;
    run.current = to;
    // Converts to seconds: 0.5 in a 2 second clip starts at 1 second.
    run.time = normalizedTime * Length(layer, to);
    if (from >= 0 && seconds > 0) {
        run.fadingFrom = from;
        run.fromTime = fromTime;
        run.fadeElapsed = 0;
        run.fadeDuration = seconds;
    } else if (from >= 0) {
        Notify(layer, from, Callback::Exit);
    }
    Notify(layer, to, Callback::Enter);
    ApplyPose();
}

void Animator::FireEvents(int layer, int state, float from, float to) {
    const Clip* clip = ClipOf(layer, state);
    // Time that stands still or runs backwards fires no events.
    if (!clip || clip->events.empty() || to <= from) return;
    const float length = Length(layer, state);
    // Names are copied out before any component is called, because a handler may replace the
    // controller that owns the clip.
    std::vector<std::string> due;
    for (const ClipEvent& event : clip->events) {
        if (!clip->loop) {
            // The start is excluded and the end included, so an event on the border between two
            // steps fires in the first of them only.
            if (from < event.time && event.time <= to) due.push_back(event.name);
            continue;
        }
        // Every pass over the event's time in [from, to) of a looping clip counts once.
        for (float pass = std::floor((from - event.time) / length) + 1; event.time + pass * length <= to; ++pass)
            if (event.time + pass * length > from) due.push_back(event.name);
    }
    for (const std::string& name : due)
        for (Component* component : GetObject().Components()) component->OnAnimationEvent(name);
}

void Animator::Samples::Clear(std::size_t channels) {
    // Assigning the same size again reuses the storage, so posing does not allocate in each frame.
    value.assign(channels, 0.0f);
    set.assign(channels, 0);
}

void Animator::Sample(int layer, int state, float time, Samples& samples) const {
    samples.Clear(channels_.size());
    const Clip* clip = ClipOf(layer, state);
    if (!clip) return;
    const State& s = playing_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    const float length = Length(layer, state);
    // A time parameter holds a normalized value, so it is scaled back to seconds for the curves.
    float clipTime = s.timeParameter.empty() ? time : NormalizedTime(layer, state, time) * length;
    // The second fmod brings negative times into range: with length 2, -0.5 becomes 1.5, and 5
    // becomes 1. Clips that do not loop hold their first or last moment.
    clipTime =
        clip->loop ? std::fmod(std::fmod(clipTime, length) + length, length) : std::clamp(clipTime, 0.0f, length);
    const auto& curves = curveChannels_[static_cast<std::size_t>(clip - playing_->clips.data())];
    for (std::size_t i = 0; i < clip->curves.size(); ++i) {
        const auto channel = static_cast<std::size_t>(curves[i]);
        samples.value[channel] = clip->curves[i].Sample(clipTime);
        // Tells a channel driven to 0 from one the clip does not touch.
        samples.set[channel] = 1;
    }
}

// Samples each layer, blends a running fade into it and lays it over the layers before it. Only
// the merged result is written to the objects, so an overridden value never reaches them.
void Animator::ApplyPose() {
    const std::size_t count = channels_.size();
    pose_.Clear(count);
    for (int layer = 0; layer < LayerCount(); ++layer) {
        const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
        if (run.current < 0) continue;
        Sample(layer, run.current, run.time, target_);
        if (run.fadingFrom >= 0) {
            Sample(layer, run.fadingFrom, run.fromTime, source_);
            // The duration is above zero here, since Begin and Switch start a fade only for a
            // positive one. After 0.1 of 0.4 seconds the weight is 0.25, so a blend from 10 to 20
            // gives 12.5.
            const float weight = std::clamp(run.fadeElapsed / run.fadeDuration, 0.0f, 1.0f);
            for (std::size_t c = 0; c < count; ++c) {
                if (!source_.set[c]) continue;
                float& value = target_.value[c];
                // A channel only the old state drives keeps that state's value until the fade
                // ends; one only the new state drives takes its value at once.
                value = target_.set[c] ? source_.value[c] + (value - source_.value[c]) * weight : source_.value[c];
                target_.set[c] = 1;
            }
        }
        for (std::size_t c = 0; c < count; ++c) {
            if (!target_.set[c]) continue;
            // A later layer replaces earlier ones on the channels it drives and leaves the others
            // as they were.
            pose_.value[c] = target_.value[c];
            pose_.set[c] = 1;
        }
    }
    // Driving a property may run callbacks that evaluate this animator again or replace its controller; the
    // pose is copied out channel by channel and posing stops once the controller changed.
    const auto* started = playing_.get();
    for (std::size_t c = 0; c < count && c < channels_.size() && playing_.get() == started; ++c) {
        if (!pose_.set[c]) continue;
        Channel& channel = channels_[c];
        try {
            Apply(channel, pose_.value[c]);
        } catch (const std::exception& error) {
            // A channel that fails would do so in every frame, so it is logged once until Bind
            // rebuilds the channels. The other channels are still applied.
            if (!std::exchange(channel.reported, true)) {
                Logger::Warn("Animator on \"" + GetObject().Path() + "\" cannot drive " + channel.path + ":" +
                             channel.property + ": " + error.what());
            }
        }
    }
}

void Animator::Apply(Channel& channel, float value) {
    // The path is looked up each time, so objects added, removed or renamed after binding are
    // taken into account.
    Object* target = GetObject().Find(channel.path);
    if (!target) throw std::invalid_argument("no object");
    switch (channel.kind) {
    case Channel::Kind::Active:
        return target->SetActive(value > 0.5f);
    case Channel::Kind::Position:
        target->local.position[channel.axis] = value;
        return;
    case Channel::Kind::Scale:
        target->local.scale[channel.axis] = value;
        return;
    case Channel::Kind::Rotation: {
        // Each axis is a channel of its own, so the other two angles are read back and kept.
        glm::vec3 euler = target->local.EulerDegrees();
        euler[channel.axis] = value;
        target->local.SetEulerDegrees(euler);
        return;
    }
    case Channel::Kind::Field: {
        // A type registered after binding is picked up here and then kept in the channel.
        if (!channel.type) channel.type = ComponentTypes::Find(channel.head);
        const ComponentType* type = channel.type;
        if (!type) throw std::invalid_argument("no component type " + channel.head);
        Component* component = detail::FindFirstComponent(*target, [&](Component& c) { return type->IsInstance(c); });
        if (!component) throw std::invalid_argument("no " + channel.head + " on the object");
        SetFieldNumber(type->Fields(), type->Address(*component), channel.field, value);
        return;
    }
    case Channel::Kind::Invalid:
        break;
    }
    throw std::invalid_argument(channel.error);
}

} // namespace engine
