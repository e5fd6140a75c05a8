#pragma once

// A match of the baked content in which player 0 is at the controls of a chosen hero and the tests hand it its
// input tick by tick; the other heroes are the mode's bots or the map's own. The frame is ticked by hand, without a
// session, so that a test may also move the hero between ticks.

#include "apps/skirlane-sim/match_tally.h"
#include "platform/kit/session/event_filter.h"
#include "sim/content/baked_content.h"
#include "sim/game/characters/character.h"
#include "sim/state/frame.h"
#include "sim/state/input.h"

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hero_match {

/// The content that the build baked, loaded once for the whole test program.
const sim::BakedContent& Content();

struct Choice {
    std::string mode; ///< A mode class such as "Deathmatch", or "Singleplayer" for the scenario the map names.
    std::string map;  ///< The map asset's name.
    std::string hero; ///< The hero asset's name.
    int bots = 0;     ///< Bots that the mode adds (the scenarios bring their own).
    std::int32_t seed = 1;
    /// False leaves player 0 away from the controls: its hero is the bots' to steer, like every other.
    bool atControls = true;
    /// The bots all play the chosen hero too, instead of drawing from every hero.
    bool botsPlayTheHero = false;
};

/// The playable ground of a map: the box inside its outer walls, read from the wall colliders that enclose the
/// map's spawn points and waypoints.
struct Ground {
    glm::vec2 min{};
    glm::vec2 max{};
    [[nodiscard]] bool Holds(glm::vec2 p, float margin = 0) const {
        return p.x >= min.x - margin && p.x <= max.x + margin && p.y >= min.y - margin && p.y <= max.y + margin;
    }
};

class HeroMatch {
public:
    explicit HeroMatch(const Choice& choice);
    ~HeroMatch();

    /// One tick with this input from player 0.
    void Tick(const sim::InputStruct& input = {});
    /// Ticks with an empty input until the player's hero stands; false after `limit`.
    bool UntilHeroStands(int limit = 1200);

    [[nodiscard]] sim::Frame& Frame() const;
    /// Player 0's hero, or null while it is down.
    [[nodiscard]] sim::Character* Hero() const;
    [[nodiscard]] std::vector<sim::Character*> Heroes() const;
    [[nodiscard]] const Ground& Arena() const { return ground_; }
    [[nodiscard]] const skirlane_sim::Tally& Result() const { return simulation_->Result(); }

private:
    bool atControls_ = true;
    std::shared_ptr<sim::RuntimeConfig> config_;
    std::vector<std::uint8_t> joinData_;
    std::unique_ptr<skirlane_sim::TallyingSimulation> simulation_;
    std::unique_ptr<kit::FrameBase> frame_;
    kit::EventFilter events_;
    Ground ground_;
};

inline glm::vec2 Flat(kit::FPVector2 v) {
    return {v.X.AsFloat(), v.Y.AsFloat()};
}
inline kit::FPVector2 Fixed(glm::vec2 v) {
    return {kit::FP::FromDouble(v.x), kit::FP::FromDouble(v.y)};
}

} // namespace hero_match
