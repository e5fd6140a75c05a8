#pragma once

#include "platform/engine/scene/component.h"
#include "sim/state/entity_ref.h"

#include <boost/describe.hpp>

#include <string>

namespace client {

/// Which frame a view follows: the predicted one (shows at once, may vanish when a prediction is corrected) or
/// the verified one (never shows what a rollback could undo).
enum class EntityViewCreateBehaviour : std::int32_t { NonVerified = 0, Verified = 1 };
BOOST_DESCRIBE_ENUM(EntityViewCreateBehaviour, NonVerified, Verified)

/// The root of every entity view object: the entity it shows and how it is smoothed.
class EntityViewRoot : public engine::Component {
public:
    std::string AssetGuid;                 ///< The view asset this object was made from; set at creation.
    sim::EntityRef EntityRef;              ///< Set at creation; none for an object placed by hand.
    float InterpolatePositionSpeed = 0.1f; ///< Seconds of position smoothing; 0 or less places exactly.
    float InterpolateRotationSpeed = 0.1f; ///< The same for the rotation.
    EntityViewCreateBehaviour CreateBehaviour = EntityViewCreateBehaviour::NonVerified;

    BOOST_DESCRIBE_CLASS(EntityViewRoot, (), (InterpolatePositionSpeed, InterpolateRotationSpeed, CreateBehaviour), (),
                         ())

protected:
    void Start() override;
};

} // namespace client
