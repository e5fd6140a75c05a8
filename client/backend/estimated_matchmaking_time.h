#pragma once

#include "client/foundation/singleton.h"
#include "platform/engine/tasks/task.h"

#include <boost/describe.hpp>

#include <cstdint>

namespace client {

/// The label that tells the player about how long a search takes: once per lifetime, when the remote
/// configuration is applied, it draws whole seconds between its two bounds and shows "Est. {0}sec". The
/// matchmaking overlay records the drawn value with each search. Needs a text on its own object.
class EstimatedMatchmakingTime : public Singleton<EstimatedMatchmakingTime> {
public:
    std::int32_t estimatedTime = 0; ///< Whole seconds; 0 until drawn.
    BOOST_DESCRIBE_CLASS(EstimatedMatchmakingTime, (), (estimatedTime), (), ())

protected:
    void Start() override;

private:
    engine::Task<> Draw();
};

/// Shows the player's level on the text beside it, refreshed every frame.
class PlayerLevel : public engine::Component {
public:
    struct Level {
        std::int32_t asInt = 0;
        friend bool operator==(const Level&, const Level&) = default;
    };
    BOOST_DESCRIBE_CLASS(PlayerLevel, (), (), (), ())

protected:
    void Start() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh();
};

} // namespace client
