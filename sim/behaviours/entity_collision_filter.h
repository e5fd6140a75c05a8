#pragma once

#include "sim/state/alignment.h"
#include "sim/state/entity.h"
#include "sim/state/object.h"

#include <boost/describe.hpp>

#include <vector>

/// Which entities an authored filter includes, judged from a parent object's point of view; used by the entity
/// collision filter and by the hook.
namespace sim {

/// The side of an entity: a character's mind's alignment, else its first Caster's, else none.
[[nodiscard]] Alignment AlignmentOfEntity(Entity* entity);
/// The running mode's friendliness of two sides; false without a running mode.
[[nodiscard]] bool AreFriendly(const Alignment& a, const Alignment& b);

struct EntityCollisionFilter {
    enum class Clause : std::int32_t {
        Mortals = 0,
        UnfriendlyMortals = 1,
        ActiveObjects = 2,
        Abilities = 3,
        UnfriendlyAbilities = 4,
        Anything = 5,
        Characters = 6,
        UnfriendlyCharacters = 7,
    };

    std::vector<Clause> anyOf;

    /// Whether any clause, in list order, includes the entity; an empty list includes nothing. Throws
    /// std::logic_error "Unhandled clause N" for a value outside the enumeration.
    [[nodiscard]] bool Includes(const Object& parent, Entity* entity) const;
};

BOOST_DESCRIBE_ENUM(EntityCollisionFilter::Clause, Mortals, UnfriendlyMortals, ActiveObjects, Abilities,
                    UnfriendlyAbilities, Anything, Characters, UnfriendlyCharacters)
BOOST_DESCRIBE_STRUCT(EntityCollisionFilter, (), (anyOf))

} // namespace sim
