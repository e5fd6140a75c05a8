#pragma once

#include "platform/engine/input/input.h"
#include "platform/engine/platform/environment.h"
#include "platform/engine/platform/frame_clock.h"
#include "platform/engine/platform/random.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/scene/scene.h"
#include "platform/engine/tasks/scheduler.h"
#include "platform/kit/events/handler_list.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FrameRenderer;

/// The scene tree and the frame loop around it. One world runs per thread at a time; it is the current
/// scheduler of its thread while it lives. A frame runs input, starts, the reading of input, fixed steps,
/// updates, tasks, animators, late updates, cameras, drawing, end of frame, destruction, and then a requested
/// scene load.
class World {
public:
    explicit World(Environment environment = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world running on this thread, or null.
    static World* Current();

    /// Runs one frame `seconds` long (real time; scaled by the clock's time scale).
    void RunFrame(float seconds);
    const FrameClock& Clock() const { return clock_; }
    FrameClock& Clock() { return clock_; }
    Input& GetInput() { return input_; }
    Random& GetRandom() { return random_; }
    Scheduler& Tasks() { return scheduler_; }
    const Environment& Env() const { return environment_; }
    bool IsPhone() const { return environment_.isPhone; }
    /// The renderer for the drawing step; null draws nothing. The world does not own it.
    void SetRenderer(FrameRenderer* renderer) { renderer_ = renderer; }

    /// A new active root object of the active scene, or the last child of `parent`.
    Object& CreateObject(std::string name, Object* parent = nullptr);
    /// Destroys `object` with its children at the end of this frame (or of the next one, when called between
    /// frames); they read as missing at once.
    void Destroy(Object& object);
    /// Moves the root of `object` into the scene of objects that survive scene loads.
    void KeepAcrossScenes(Object& object);

    SceneList& Scenes() { return scenes_; }
    Scene& ActiveScene() { return *active_; }
    /// Replaces the active scene at the end of this frame (at once outside frames and hooks). Unknown scenes
    /// are errors.
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    /// Raised after a loaded scene's objects were made.
    kit::HandlerList<Scene*>& SceneLoaded() { return sceneLoaded_; }

    /// The surviving roots, then the active scene's roots.
    std::vector<Object*> Roots() const;
    /// The object at a slash-separated path from a root name, or null.
    Object* Find(std::string_view path) const;
    Object* FindWithTag(std::string_view tag) const;
    /// Every live component that is a T, on active objects unless `includeInactive`, in the order they were added.
    /// The first search for a T lists the components that are one; the list is kept as components come and go,
    /// so that later searches visit only those.
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> result;
        for (const KindMember& member : MembersOf<T>())
            if (Found(*member.component, includeInactive)) result.push_back(static_cast<T*>(member.cast));
        return result;
    }
    /// The first component that `FindAll` would give, or null.
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        for (const KindMember& member : MembersOf<T>())
            if (Found(*member.component, includeInactive)) return static_cast<T*>(member.cast);
        return nullptr;
    }

    /// The player's preferences, from the environment (or kept in memory).
    Preferences& Prefs() { return *environment_.preferences; }
    const std::string& DeviceId() const { return environment_.deviceId; }
    /// The crash reports of earlier runs, or null when none are kept.
    CrashReports* CrashReportList() const { return environment_.crashReports.get(); }
    /// Opens a web or mail address through the environment's opener; gives whether it was handed on.
    bool OpenAddress(std::string_view address);
    /// The current UTC time and the local zone's offset, from the environment.
    Environment::TimePoint UtcNow() const { return environment_.utcNow(); }
    std::chrono::minutes ZoneOffset() const { return environment_.zoneOffset(environment_.utcNow()); }

    /// Tells every component that the window gained or lost focus.
    void NotifyFocus(bool focused);
    /// Tells every component that the game went to the background (or came back).
    void NotifyPause(bool paused);
    /// The size of the screen (the window's drawable) in pixels; the loop keeps it current, tests set it.
    glm::ivec2 ScreenSize() const { return screenSize_; }
    void SetScreenSize(glm::ivec2 pixels) { screenSize_ = pixels; }
    /// Tells every component that the game quits, and asks the loop to stop after this frame.
    void Quit();
    bool QuitRequested() const { return quitRequested_; }

private:
    friend class Object;
    friend class Component;

    /// A component of a searched kind, with its pointer as that kind.
    struct KindMember {
        Component* component;
        void* cast;
    };
    /// The components of one searched kind, in the order of `components_`.
    struct KindList {
        void* (*cast)(Component&); ///< The component as the kind, or null when it is not one.
        std::vector<KindMember> members;
    };
    /// A small number of its own for each searched kind, given on its first search.
    static std::size_t NewKindSlot();
    template <class T>
    static std::size_t KindSlot() {
        static const std::size_t slot = NewKindSlot();
        return slot;
    }
    template <class T>
    const std::vector<KindMember>& MembersOf() const {
        return ListOf(KindSlot<T>(), [](Component& component) -> void* { return dynamic_cast<T*>(&component); })
            .members;
    }
    const KindList& ListOf(std::size_t slot, void* (*cast)(Component&)) const;
    static bool Found(const Component& component, bool includeInactive);

    void Register(Component& component);
    void Wake(Component& component);
    void Sleep(Component& component);
    void MarkDestroyed(Object& object);
    void MarkDestroyed(Component& component);
    void ProcessDestruction();
    /// Outside frames and hooks: carries out waiting destructions and scene loads.
    bool Settled() const;
    void Settle();
    void Teardown(Object& object);
    void Teardown(Component& component);
    void ApplySceneLoad(int buildIndex);
    template <class Hook>
    void Call(Component& component, const char* hookName, Hook&& hook);
    template <class Hook>
    void ForEachStarted(const char* hookName, Hook&& hook);

    Environment environment_;
    FrameClock clock_;
    Scheduler scheduler_;
    Input input_;
    Random random_;
    FrameRenderer* renderer_ = nullptr;
    SceneList scenes_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::vector<Component*> components_;
    mutable std::vector<std::unique_ptr<KindList>> kinds_; ///< By kind slot; null until that kind is searched.
    std::vector<Object*> doomedObjects_;
    std::vector<Component*> doomedComponents_;
    std::optional<int> pendingLoad_;
    kit::HandlerList<Scene*> sceneLoaded_;
    World* previous_ = nullptr;
    bool inFrame_ = false;
    int hookDepth_ = 0;
    bool quitRequested_ = false;
    glm::ivec2 screenSize_{1280, 720};
};

} // namespace engine
