/*
 * Gives tests two ways to observe the engine: a component that notes the order of its hooks, and a
 * capture of logged lines. Several recorders can write to one list, where their labels tell them
 * apart, so the order between objects can be checked as well.
 */
#pragma once

#include "platform/engine/platform/logger.h"
#include "platform/engine/world.h"

#include <string>
#include <vector>

namespace engine::testing {

/// A component that writes each hook it receives into a shared list as "<name>.<hook>".
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& calls, std::string label) : calls(&calls), label(std::move(label)) {}

    // Not owned: the list must outlive the component, whose last hooks may come as the world is
    // torn down. Null switches the notes off.
    std::vector<std::string>* calls;
    std::string label;

    void Note(const std::string& hook) {
        if (calls) calls->push_back(label + "." + hook);
    }

protected:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    void ReadInput() override { Note("input"); }
    void FixedUpdate() override { Note("fixed"); }
    void Update() override { Note("update"); }
    void Animate(float) override { Note("animate"); }
    void LateUpdate() override { Note("late"); }
    void OnBeforeDraw() override { Note("cameras"); }
    void OnEndOfFrame() override { Note("endofframe"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    // Hooks with a flag are noted under two words, so a test can tell the directions apart.
    void OnFocus(bool focused) override { Note(focused ? "focus" : "blur"); }
    void OnQuit() override { Note("quit"); }
    void OnPause(bool paused) override { Note(paused ? "pause" : "resume"); }
};

inline Recorder& AddRecorder(Object& object, std::vector<std::string>& calls, std::string label) {
    return object.AddComponent<Recorder>(calls, std::move(label));
}

/// Collects the log lines written while it lives.
class LogCapture {
public:
    // The callback holds `this`, so the capture must stay where it was made.
    LogCapture()
        : subscription_(Logger::MessageLogged().Subscribe([this](const LogMessage& m) { lines.push_back(m); })) {}
    bool Contains(std::string_view text) const {
        for (const auto& line : lines)
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<LogMessage> lines;

private:
    // Declared after `lines`, so it is destroyed first and no callback can reach a list that is
    // already gone.
    kit::Subscription subscription_;
};

} // namespace engine::testing
