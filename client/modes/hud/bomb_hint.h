#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/widgets/text.h"

#include <boost/describe.hpp>

#include <optional>
#include <string>

/// The bomb mode's line of help under the objective: which key plants or defuses, and where to stand for it.
namespace client {

class BombHint final : public engine::Component {
public:
    /// What the line depends on: the local player's side and part in the round, and the controls in use.
    struct Situation {
        bool playing = false;
        /// The countdown before play: the line says what the round is about.
        bool starting = false;
        bool attacking = false;
        /// The bomb's state while in play: 0 dropped, 1 carried, 2 planted, 3 defused, 4 exploded.
        std::optional<std::int32_t> bombState;
        bool carryingIt = false;
        bool touch = false;
        friend bool operator==(const Situation&, const Situation&) = default;
    };

    engine::Handle<engine::Text> hint;
    /// The box behind the line, shown only while there is something to say.
    engine::Handle<engine::Object> box;

    /// The line for a situation; empty when there is nothing to add to the objective.
    [[nodiscard]] static std::string HintText(const Situation& situation);

    BOOST_DESCRIBE_CLASS(BombHint, (), (hint, box), (), ())

protected:
    void Update() override;

private:
    std::optional<Situation> shown_;
};

} // namespace client
