/*
 * Reads a sound recipe by checking the top-level keys and handing each layer to
 * RecipeFields::ReadVoice, keeping the layers in file order.
 */
#include "content/bake/audio/recipe_reader.h"

#include "content/bake/audio/recipe_fields.h"

namespace bake {

namespace {

// The error text in ParseSoundRecipe spells out this number, so change both together.
constexpr std::size_t MostLayers = 16;

} // namespace

SoundRecipe ParseSoundRecipe(std::string_view text, const std::string& file) {
    const RecipeFields fields(file);
    const YAML::Node root = fields.Load(text);
    fields.ExpectMap(root, "sound", {"peak", "layers"});
    SoundRecipe recipe;
    recipe.peak = fields.Number(root, "peak", recipe.peak, -40, -0.5);
    const YAML::Node layers = root["layers"];
    // Reported at the root, because a missing 'layers' node has no position.
    if (!layers || !layers.IsSequence() || layers.size() == 0) fields.Fail(root, "a sound needs a list of 'layers'");
    if (layers.size() > MostLayers) fields.Fail(layers, "a sound has at most 16 layers");
    for (const YAML::Node& layer : layers) recipe.layers.push_back(fields.ReadVoice(layer, false));
    return recipe;
}

} // namespace bake
