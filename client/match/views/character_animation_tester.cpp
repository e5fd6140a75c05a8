/*
 * Shows one hero model under the stage's own object and destroys the one shown before. The model
 * comes from a process-wide builder, which must be set before the stage is created for OnCreate to
 * show anything.
 */
#include "client/match/views/character_animation_tester.h"

#include "client/match/views/character_material_swapper.h"
#include "client/match/views/hero_looks.h"
#include "platform/engine/data/component_type.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/world.h"

#include <glm/gtc/quaternion.hpp>

namespace client {

namespace {
CharacterAnimationTester::TemplateBuilder& Builder() {
    static CharacterAnimationTester::TemplateBuilder builder;
    return builder;
}
} // namespace

void CharacterAnimationTester::SetTemplateBuilder(TemplateBuilder builder) {
    Builder() = std::move(builder);
}

void CharacterAnimationTester::OnCreate() {
    if (!spawnableHero.empty()) DisplayHero(spawnableHero, HeroMaterials::Type::MenuDiffuse);
}

void CharacterAnimationTester::DisplayHero(const std::string& newHero, HeroMaterials::Type material) {
    if (engine::Object* old = heroInstance_.Get()) GetWorld().Destroy(*old);
    // Cleared before the build, so that a missing or throwing builder leaves the stage empty.
    heroInstance_ = nullptr;
    if (!Builder()) return;
    engine::Object& hero = Builder()(newHero + ".json", GetObject());
    hero.local.position = glm::vec3(0);
    // The quaternion takes w first, so this is the identity: the model stands unrotated under the
    // stage.
    hero.local.rotation = glm::quat(1, 0, 0, 0);
    StripToHeroLooks(hero);
    for (CharacterMaterialSwapper* swapper : hero.GetComponentsInChildren<CharacterMaterialSwapper>(true))
        swapper->Swap(material);
    heroInstance_ = &hero;
    showingHero_ = newHero;
    showingMaterial_ = material;
}

} // namespace client
