#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/tasks/delayed_call.h"
#include "platform/engine/widgets/image_view.h"
#include "platform/engine/widgets/text.h"
#include "platform/kit/events/handler_list.h"

#include <boost/describe.hpp>

#include <optional>
#include <string>

namespace sim {
class EventCharacterDied;
}

/// The list of recent kills: killer's hero icon and name, victim's hero icon and name, newest on top, each line
/// gone after a fixed time.
namespace client {

class KillFeedEntry final : public engine::Component {
public:
    engine::Handle<engine::ImageView> killerImage;
    engine::Handle<engine::Text> killerName;
    engine::Handle<engine::ImageView> deadImage;
    engine::Handle<engine::Text> deadName;
    float destroyAfter = 5;
    float spawnTime = 0;

    void Configure(const std::string& killerSprite, const std::string& killer, const std::string& deadSprite,
                   const std::string& dead, float lifetime);
    [[nodiscard]] bool Contains(const std::string& name) const;

    BOOST_DESCRIBE_CLASS(KillFeedEntry, (), (killerImage, killerName, deadImage, deadName), (), ())

protected:
    void OnCreate() override;
    void Update() override;
};

class KillFeedManager final : public engine::Component {
public:
    engine::Handle<engine::Object> spawnHierarchy;
    std::string entryView;
    float destroyAfter = 5;
    /// At most this many lines are shown; the oldest goes first.
    std::int32_t maxEntries = 5;

    /// Subscribes to the deaths when a match frame exists.
    void RegisterCallback();
    void CharacterDied(const sim::EventCharacterDied& e);

    BOOST_DESCRIBE_CLASS(KillFeedManager, (), (spawnHierarchy, entryView, destroyAfter, maxEntries), (), ())

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    kit::Subscription unregister_;
    std::optional<engine::DelayedCall> registration_;
};

} // namespace client
