#pragma once

#include "sim/behaviours/framework/behavior_binding.h"
#include "sim/state/asset_types.h"

#include <boost/describe.hpp>

#include <optional>
#include <string>
#include <vector>

/// Collision filters that judge the other object by team and by who cast what: by its caster's team or the
/// friendliness of the two casters, by a character's team, or by a character's relation to this object's caster.
namespace sim {

/// The team asset of a side in the running mode: only the last-team-standing and bomb-defusal modes give alignments
/// a team; null for every other mode, an alignment without value, an unknown index or a link to no asset.
[[nodiscard]] const TeamData* TeamOfSide(const Alignment& alignment);
/// Whether the team is one of the links, by GUID; an unset link matches no team, and no team matches nothing.
[[nodiscard]] bool TeamIsListed(const TeamData* team, const std::vector<TeamDataLink>& links);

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

    /// The team that the running mode gives the side, or null (see `TeamOfSide`).
    [[nodiscard]] static const TeamData* Team(const Alignment& alignment) { return TeamOfSide(alignment); }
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

    /// The team that the running mode gives the side, or null (see `TeamOfSide`).
    [[nodiscard]] static const TeamData* Team(const Alignment& alignment) { return TeamOfSide(alignment); }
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
