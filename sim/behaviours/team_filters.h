#pragma once

#include "sim/behaviours/typed_behavior.h"
#include "sim/state/asset_types.h"

#include <boost/describe.hpp>

#include <optional>
#include <string>
#include <vector>

/// Collision filters that judge the other object by team and by who cast what: by its caster's team or the
/// friendliness of the two casters, by a character's team, or by a character's relation to this object's caster.
namespace sim {

/// The team of a side in the running mode, as its team asset's GUID: only the last-team-standing and bomb-defusal
/// modes give alignments a team; none for every other mode, an alignment without value or an unknown index.
[[nodiscard]] std::optional<std::string> TeamOf(const Alignment& alignment);
/// Whether the team is one of the links, by GUID; an unset link matches no team.
[[nodiscard]] bool TeamIsListed(const std::optional<std::string>& team, const std::vector<TeamDataLink>& links);

class ObjectCasterTeamCollisionOverrides : public ObjectCasterTeamCollisionOverridesBase, public CollisionOverrides {
public:
    struct RuntimeSettings {
        bool collideWithFriendlyObjects = true;
        bool collideWithEnemyObjects = true;
    };
    struct ChooseNow {
        std::vector<TeamDataLink> ignoreTeams;
    };

    using ObjectCasterTeamCollisionOverridesBase::ObjectCasterTeamCollisionOverridesBase;
    SIM_TYPED_HOOKS(ObjectCasterTeamCollisionOverridesBase)

    /// True: decide by the friendliness of the two casters' minds; false: by the authored team list.
    bool chooseAtRuntime = false;
    RuntimeSettings runtimeSettings;
    ChooseNow chooseInEditor;

    bool CollidesWith(Object parent, Object collided) override;

protected:
    /// A run-time choice needs the parent's caster: without one the slot removes itself.
    void Initialize(Behavior* slot, Behavior_ObjectCasterTeamCollisionOverrides* state, Object parent) override;
};

BOOST_DESCRIBE_STRUCT(ObjectCasterTeamCollisionOverrides::ChooseNow, (), (ignoreTeams))
BOOST_DESCRIBE_STRUCT(ObjectCasterTeamCollisionOverrides::RuntimeSettings, (),
                      (collideWithFriendlyObjects, collideWithEnemyObjects))
BOOST_DESCRIBE_STRUCT(ObjectCasterTeamCollisionOverrides, (), (chooseAtRuntime, runtimeSettings, chooseInEditor))

class CharacterTeamCollisionOverrides : public CharacterTeamCollisionOverridesBase, public CollisionOverrides {
public:
    using CharacterTeamCollisionOverridesBase::CharacterTeamCollisionOverridesBase;
    SIM_TYPED_HOOKS(CharacterTeamCollisionOverridesBase)

    std::vector<TeamDataLink> ignoreTeams;

    bool CollidesWith(Object parent, Object collided) override;
};

BOOST_DESCRIBE_STRUCT(CharacterTeamCollisionOverrides, (), (ignoreTeams))

class CasterCollisionOverrides : public CasterCollisionOverridesBase, public CollisionOverrides {
public:
    using CasterCollisionOverridesBase::CasterCollisionOverridesBase;
    SIM_TYPED_HOOKS(CasterCollisionOverridesBase)

    bool collideWithCaster = true;
    bool collideWithCasterFriendlies = true;
    bool collideWithCasterEnemies = true;

    bool CollidesWith(Object parent, Object collided) override;
};

BOOST_DESCRIBE_STRUCT(CasterCollisionOverrides, (),
                      (collideWithCaster, collideWithCasterFriendlies, collideWithCasterEnemies))

} // namespace sim
