#pragma once

#include "client/match/views/hero_materials.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"

#include <boost/describe.hpp>

#include <functional>
#include <string>

namespace client {

/// A development stage for a hero model: it stands the model bare under its own object (only what draws and
/// animates is kept) in one of the hero's looks, so that its clips and materials can be watched without a
/// match around it.
class CharacterAnimationTester : public engine::Component {
public:
    std::string spawnableHero; ///< The model's template file without ".json" ("models/heroes/tarvick").

    /// Builds the template `file` under `parent`; throws for an unknown template.
    using TemplateBuilder = std::function<engine::Object&(const std::string& file, engine::Object& parent)>;
    /// The builder of the program that shows the stage; without one nothing is shown.
    static void SetTemplateBuilder(TemplateBuilder builder);

    /// Replaces the model shown by `newHero` in the look `material`.
    void DisplayHero(const std::string& newHero, HeroMaterials::Type material);

    [[nodiscard]] engine::Object* HeroInstance() const { return heroInstance_.Get(); }
    [[nodiscard]] const std::string& ShowingHero() const { return showingHero_; }
    [[nodiscard]] HeroMaterials::Type ShowingMaterial() const { return showingMaterial_; }

    BOOST_DESCRIBE_CLASS(CharacterAnimationTester, (), (spawnableHero), (), ())

protected:
    void OnCreate() override;

private:
    engine::Handle<engine::Object> heroInstance_;
    std::string showingHero_;
    HeroMaterials::Type showingMaterial_ = HeroMaterials::Type::MenuDiffuse;
};

} // namespace client
