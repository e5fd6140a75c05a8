/*
 * Runs the life of a world: its frame loop, its objects and components, and its scene changes.
 * `RunFrame` advances the clock, calls the component hooks in a fixed order, draws, and only then
 * frees what was destroyed and loads the scene asked for. Destroying is split in two: `Destroy`
 * marks a tree dead at once, and `ProcessDestruction` later runs the closing hooks and releases
 * the memory. While a frame or a hook is running, `Settle` does nothing, so objects and scenes are
 * not pulled away under code that still uses them.
 */
#include "platform/engine/world.h"

#include "platform/engine/frame_renderer.h"
#include "platform/engine/platform/address_opener.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/platform/preferences.h"

#include <algorithm>
#include <atomic>
#include <random>
#include <stdexcept>

namespace engine {
namespace {

// One per thread. A world puts back its predecessor when it ends, so worlds on the same thread
// must end in the reverse order of their making.
thread_local World* currentWorld = nullptr;

// Seed 0 means "pick one": two draws of the random device fill the upper and lower 32 bits.
std::uint64_t SeedOf(const Environment& environment) {
    if (environment.seed != 0) return environment.seed;
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) | device();
}

} // namespace

World::World(Environment environment)
    : environment_(std::move(environment)), scheduler_(clock_), input_(environment_.isPhone),
      random_(SeedOf(environment_)), persistent_(std::make_unique<Scene>("Surviving objects", -1)),
      active_(std::make_unique<Scene>("", -1)) {
    Logger::RouteKitLog();
    if (!environment_.preferences) environment_.preferences = std::make_shared<Preferences>();
    previous_ = std::exchange(currentWorld, this);
}

World* World::Current() {
    return currentWorld;
}

// Rounds are capped at eight, so hooks that make a new object each time cannot keep the destructor
// running for ever.
World::~World() {
    // Destroy hooks may make new objects; those go too.
    for (int round = 0; round < 8 && !Roots().empty(); ++round) {
        for (Object* root : Roots()) {
            MarkDestroyed(*root);
            doomedObjects_.push_back(root);
        }
        ProcessDestruction();
    }
    currentWorld = previous_;
}

bool World::Settled() const {
    return !inFrame_ && hookDepth_ == 0;
}

// Applies work left waiting by hooks, destruction first. The pending load is cleared before it
// runs, so a request made during the load is kept as a new one.
void World::Settle() {
    if (!Settled()) return;
    ProcessDestruction();
    if (auto load = std::exchange(pendingLoad_, std::nullopt)) ApplySceneLoad(*load);
}

// Runs one hook and logs what it throws, so a failing component does not stop the others. The
// depth is counted up around the hook and lowered by the guard on each way out; a count left too
// high would keep `Settle` from ever working again.
template <class Hook>
void World::Call(Component& component, const char* hookName, Hook&& hook) {
    TaskOwnerScope scope(&component.tasks_);
    ++hookDepth_;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{hookDepth_};
    try {
        hook(component);
    } catch (...) {
        Logger::Exception(std::string("Error in ") + hookName + " of " + component.Type().Name() + " on \"" +
                              component.GetObject().Path() + "\"",
                          std::current_exception());
    }
}

template <class Hook>
void World::ForEachStarted(const char* hookName, Hook&& hook) {
    // The count is taken up front and the list is read by index: components added by a hook may
    // move the list's storage, and they wait for the next pass.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component& component = *components_[i];
        if (component.started_ && component.IsActiveAndEnabled()) Call(component, hookName, hook);
    }
}

void World::RunFrame(float seconds) {
    clock_.unscaledDeltaTime = seconds;
    clock_.unscaledTime += seconds;
    clock_.deltaTime = seconds * clock_.timeScale;
    clock_.time += clock_.deltaTime;
    ++clock_.frameCount;
    inFrame_ = true;

    input_.BeginFrame();
    // Unlike `ForEachStarted`, this reads the size anew each time, so a component made during
    // another's `Start` can start in the same frame. The flag is set before the call, so a `Start`
    // that throws is not tried again.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& component = *components_[i];
        if (component.started_ || !component.created_ || !component.IsActiveAndEnabled()) continue;
        component.started_ = true;
        Call(component, "Start", [](Component& c) { c.Start(); });
    }
    ForEachStarted("ReadInput", [](Component& c) { c.ReadInput(); });
    if (clock_.fixedDeltaTime > 0) {
        // Catches up in whole steps and carries the rest over. With steps of 0.02 and time at
        // 0.05, steps run to 0.02 and 0.04, and 0.01 waits for a later frame. With a time scale of
        // 0 the time stands still, and no new steps come due.
        while (clock_.fixedTime + clock_.fixedDeltaTime <= clock_.time) {
            clock_.fixedTime += clock_.fixedDeltaTime;
            ForEachStarted("FixedUpdate", [](Component& c) { c.FixedUpdate(); });
        }
    }
    ForEachStarted("Update", [](Component& c) { c.Update(); });
    scheduler_.RunStep();
    const float delta = clock_.deltaTime;
    ForEachStarted("Animate", [delta](Component& c) { c.Animate(delta); });
    ForEachStarted("LateUpdate", [](Component& c) { c.LateUpdate(); });
    ForEachStarted("OnBeforeDraw", [](Component& c) { c.OnBeforeDraw(); });
    if (renderer_) {
        try {
            renderer_->Render(*this);
        } catch (...) {
            Logger::Exception("Error in drawing", std::current_exception());
        }
    }
    ForEachStarted("OnEndOfFrame", [](Component& c) { c.OnEndOfFrame(); });
    // `inFrame_` is still set here, so a `LoadScene` called by the scene being built is only noted
    // and waits for a later settling.
    ProcessDestruction();
    if (auto load = std::exchange(pendingLoad_, std::nullopt)) ApplySceneLoad(*load);
    inFrame_ = false;
}

Object& World::CreateObject(std::string name, Object* parent) {
    if (parent && parent->IsDestroyed()) throw MissingObjectError("Cannot add a child to a destroyed object");
    // A child joins its parent's scene, which may be the surviving one; an object without a parent
    // goes to the active scene.
    Scene& scene = parent ? *parent->scene_ : *active_;
    auto object = std::unique_ptr<Object>(new Object(*this, scene, std::move(name)));
    Object& result = *object;
    if (parent) {
        object->parent_ = parent;
        object->activeChain_ = parent->activeChain_;
        parent->children_.push_back(std::move(object));
    } else {
        scene.roots_.push_back(std::move(object));
    }
    return result;
}

// The object counts as destroyed from here on, but its memory and closing hooks wait for
// `ProcessDestruction`. A second call does nothing.
void World::Destroy(Object& object) {
    if (object.IsDestroyed()) return;
    MarkDestroyed(object);
    doomedObjects_.push_back(&object);
}

void World::MarkDestroyed(Object& object) {
    object.life_.End();
    for (auto& component : object.components_) MarkDestroyed(*component);
    for (auto& child : object.children_) MarkDestroyed(*child);
}

void World::MarkDestroyed(Component& component) {
    component.life_.End();
    component.tasks_.Close();
}

// Scenes own whole trees, so naming a child moves its root and everything under it.
void World::KeepAcrossScenes(Object& object) {
    Object* root = &object;
    while (root->parent_) root = root->parent_;
    // Besides saving work, this keeps the two root lists below distinct; adding to the list that
    // `place` points into could invalidate it.
    if (root->scene_ == persistent_.get()) return;
    auto& roots = root->scene_->roots_;
    auto place = std::find_if(roots.begin(), roots.end(), [&](const auto& r) { return r.get() == root; });
    persistent_->roots_.push_back(std::move(*place));
    roots.erase(place);
    std::function<void(Object&)> move = [&](Object& o) {
        o.scene_ = persistent_.get();
        for (auto& child : o.children_) move(*child);
    };
    move(*root);
}

void World::LoadScene(std::string_view name) {
    const int index = scenes_.IndexOf(name);
    if (index < 0) throw std::invalid_argument("No scene named \"" + std::string(name) + "\"");
    LoadScene(index);
}

void World::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= scenes_.Count())
        throw std::out_of_range("No scene with index " + std::to_string(buildIndex));
    // A later request replaces an earlier one still waiting. Outside frames and hooks, `Settle`
    // loads the scene before this method returns.
    pendingLoad_ = buildIndex;
    Settle();
}

// Clears the active scene and builds the next; surviving objects are left alone. If the builder
// throws, the error is logged, what it had built stays, and listeners are still told that the
// scene loaded.
void World::ApplySceneLoad(int buildIndex) {
    for (Object* root : active_->Roots()) {
        // Roots already destroyed were queued by `Destroy` and need no second entry.
        if (root->IsDestroyed()) continue;
        MarkDestroyed(*root);
        doomedObjects_.push_back(root);
    }
    ProcessDestruction();
    active_ = std::make_unique<Scene>(scenes_.NameAt(buildIndex), buildIndex);
    try {
        scenes_.BuilderAt(buildIndex)(*this, *active_);
    } catch (...) {
        Logger::Exception("Error while loading scene \"" + scenes_.NameAt(buildIndex) + "\"", std::current_exception());
    }
    Logger::Info("Loaded scene " + active_->Name());
    sceneLoaded_.Raise(active_.get());
}

// Returns a fresh list, so callers can loop over it while roots come and go. Surviving objects
// come first, which lets them win in the searches below.
std::vector<Object*> World::Roots() const {
    std::vector<Object*> roots = persistent_->Roots();
    for (Object* root : active_->Roots()) roots.push_back(root);
    return roots;
}

// For "A/B/C" the roots named "A" are each asked for "B/C". A root with the right name but without
// the rest does not end the search, as another root may share its name.
Object* World::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (Object* root : Roots()) {
        if (root->IsDestroyed() || root->Name() != first) continue;
        if (slash == std::string_view::npos) return root;
        if (Object* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// Searches depth first, a parent before its children. A destroyed object hides its whole subtree.
Object* World::FindWithTag(std::string_view tag) const {
    std::function<Object*(Object&)> search = [&](Object& object) -> Object* {
        if (object.IsDestroyed()) return nullptr;
        if (object.tag == tag && object.ActiveInHierarchy()) return &object;
        for (auto& child : object.children_)
            if (Object* found = search(*child)) return found;
        return nullptr;
    };
    for (Object* root : Roots())
        if (Object* found = search(*root)) return found;
    return nullptr;
}

bool World::OpenAddress(std::string_view address) {
    if (!environment_.addressOpener) environment_.addressOpener = std::make_shared<DesktopAddressOpener>();
    return environment_.addressOpener->Open(address);
}

void World::NotifyFocus(bool focused) {
    ForEachStarted("OnFocus", [focused](Component& c) { c.OnFocus(focused); });
    Settle();
}

void World::NotifyPause(bool paused) {
    ForEachStarted("OnPause", [paused](Component& c) { c.OnPause(paused); });
    Settle();
}

void World::Quit() {
    if (quitRequested_) return;
    // Set before the hooks run, so an `OnQuit` that calls `Quit` again returns at once.
    quitRequested_ = true;
    ForEachStarted("OnQuit", [](Component& c) { c.OnQuit(); });
    Settle();
}

// Adds the component to the kind lists that exist already; `ListOf` fills a new one from
// `components_`. Together they keep each list complete without searching again.
void World::Register(Component& component) {
    components_.push_back(&component);
    for (const auto& kind : kinds_)
        if (kind)
            if (void* cast = kind->cast(component)) kind->members.push_back({&component, cast});
}

// Slots are numbered across all worlds, so one world's `kinds_` can have empty places for kinds it
// was never asked about.
std::size_t World::NewKindSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

const World::KindList& World::ListOf(std::size_t slot, void* (*cast)(Component&)) const {
    if (slot >= kinds_.size()) kinds_.resize(slot + 1);
    auto& kind = kinds_[slot];
    if (kind) return *kind;
    // Each list has its own allocation, so references handed out stay valid when `kinds_` grows.
    kind = std::make_unique<KindList>(KindList{cast, {}});
    for (Component* component : components_)
        if (void* found = cast(*component)) kind->members.push_back({component, found});
    return *kind;
}

bool World::Found(const Component& component, bool includeInactive) {
    if (component.IsDestroyed()) return false;
    return includeInactive || component.GetObject().ActiveInHierarchy();
}

void World::Wake(Component& component) {
    if (component.IsDestroyed()) return;
    if (!component.created_) {
        component.created_ = true;
        Call(component, "OnCreate", [](Component& c) { c.OnCreate(); });
    }
    // Checked after `OnCreate`, which may itself have disabled or destroyed the component.
    // `enableSent_` pairs the hooks: `OnDisable` goes only to a component that was sent
    // `OnEnable`.
    if (component.enableSent_ || !component.IsActiveAndEnabled()) return;
    component.enableSent_ = true;
    Call(component, "OnEnable", [](Component& c) { c.OnEnable(); });
}

void World::Sleep(Component& component) {
    if (!component.enableSent_) return;
    component.enableSent_ = false;
    Call(component, "OnDisable", [](Component& c) { c.OnDisable(); });
}

// Runs once even when a component was doomed both by itself and through its object. The order is
// `OnDisable`, `OnDestroy`, then its tasks, subscriptions and timers, so both hooks still find
// these in place.
void World::Teardown(Component& component) {
    if (component.tornDown_) return;
    component.tornDown_ = true;
    Sleep(component);
    if (component.created_) Call(component, "OnDestroy", [](Component& c) { c.OnDestroy(); });
    component.tasks_.EndAll();
    component.subscriptions_.clear();
    for (auto& invoke : component.invokes_)
        if (auto timer = invoke.lock()) timer->cancelled = true;
}

void World::Teardown(Object& object) {
    for (auto& component : object.components_) Teardown(*component);
    for (auto& child : object.children_) Teardown(*child);
}

void World::ProcessDestruction() {
    // Hooks run here may destroy more; repeat until nothing waits.
    while (!doomedObjects_.empty() || !doomedComponents_.empty()) {
        // The lists are taken over whole, so whatever hooks destroy goes into fresh ones for the
        // next round.
        auto components = std::exchange(doomedComponents_, {});
        auto objects = std::exchange(doomedObjects_, {});
        for (Component* component : components) Teardown(*component);
        for (Object* object : objects) Teardown(*object);
        // Pointers leave the world's lists before anything is freed, because these tests read the
        // component itself.
        std::erase_if(components_, [](Component* c) { return c->tornDown_; });
        for (const auto& kind : kinds_)
            if (kind) std::erase_if(kind->members, [](const KindMember& m) { return m.component->tornDown_; });
        for (Component* component : components) {
            auto& list = component->object_->components_;
            std::erase_if(list, [&](const auto& owned) { return owned.get() == component; });
        }
        // Keeps only the topmost objects. With both A and its child B queued, freeing A frees B
        // too, and the pointer to B would then dangle.
        std::erase_if(objects, [&](Object* object) {
            return std::any_of(objects.begin(), objects.end(),
                               [&](Object* other) { return other != object && object->IsChildOf(*other); });
        });
        for (Object* object : objects) {
            auto& siblings = object->Siblings();
            auto place =
                std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == object; });
            if (place == siblings.end()) continue;
            // Ownership moves to a local, so the object is already out of its siblings' list when
            // its destructor runs at the end of this pass.
            std::unique_ptr<Object> owned = std::move(*place);
            siblings.erase(place);
        }
    }
}

} // namespace engine
