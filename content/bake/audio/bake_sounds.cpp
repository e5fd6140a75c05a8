/*
 * Turns the YAML recipes of two folders into WAV files. BakeSounds runs BakeFolder once for sounds
 * and once for music, each time with a lambda that parses, renders and encodes one recipe;
 * BakeFolder does the file work around it. Both runs append to the same list, so the sounds come
 * before the music in the result. An exception ends the bake at once, and files written before it
 * stay on disk.
 */
#include "content/bake/audio/bake_sounds.h"

#include "content/bake/audio/recipe_error.h"
#include "content/bake/audio/recipe_reader.h"
#include "content/bake/audio/song_reader.h"
#include "content/bake/audio/song_renderer.h"
#include "content/bake/audio/sound_renderer.h"
#include "content/bake/audio/wav_file.h"
#include "platform/kit/log.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace bake {

namespace {

namespace fs = std::filesystem;
using Baker = std::function<std::vector<std::uint8_t>(std::string_view text, const std::string& file)>;

// Binary mode keeps the bytes as they are, with no line-end translation, so positions found by the
// parser refer to the file itself.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(kit::Format("Cannot read {0}", file.string()));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Compares whole contents, not times or sizes, and returns before opening the output, since
// opening with trunc would already change the file.
void WriteIfChanged(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    if (fs::exists(file)) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (old == bytes) return;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(kit::Format("Cannot write {0}", file.string()));
}

/// The recipes of one folder in name order, so that a bake never depends on the order a directory lists in.
std::vector<fs::path> Recipes(const fs::path& folder) {
    std::vector<fs::path> recipes;
    // A folder that does not exist counts as one without recipes, so a content folder may lack
    // sounds or music.
    if (!fs::is_directory(folder)) return recipes;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".yaml") recipes.push_back(entry.path());
    std::sort(recipes.begin(), recipes.end());
    return recipes;
}

// Accepts "hit_01" but refuses "Hit_01" and "hit-01". The stem becomes the name of the WAV file,
// and the zero line and column make the error name the file alone.
void CheckName(const fs::path& recipe) {
    const std::string stem = recipe.stem().string();
    const bool plain = !stem.empty() && std::all_of(stem.begin(), stem.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
    if (!plain) throw RecipeError(recipe.string(), 0, 0, "a recipe's name is lower-case letters, digits and '_'");
}

/// Removes the WAV files of recipes that are gone, so that a removed sound never ships from an old bake.
void RemoveStale(const fs::path& to, const std::vector<fs::path>& recipes) {
    if (!fs::is_directory(to)) return;
    // Files are collected first and removed after the loop, because it is unspecified whether a
    // directory iterator notices removals made while it runs.
    std::vector<fs::path> stale;
    for (const fs::directory_entry& entry : fs::directory_iterator(to)) {
        const bool ours = std::any_of(recipes.begin(), recipes.end(),
                                      [&](const fs::path& recipe) { return recipe.stem() == entry.path().stem(); });
        // Other extensions and subfolders are left alone, even when no recipe has their name.
        if (entry.is_regular_file() && entry.path().extension() == ".wav" && !ours) stale.push_back(entry.path());
    }
    for (const fs::path& file : stale) fs::remove(file);
}

// Bakes one folder, adding each target to `written` whether or not its bytes changed.
void BakeFolder(const fs::path& from, const fs::path& to, const Baker& bake, std::vector<fs::path>& written) {
    const std::vector<fs::path> recipes = Recipes(from);
    // Must come before the return for an empty list: when the last recipe of a folder is deleted,
    // its old WAV file still has to go.
    RemoveStale(to, recipes);
    if (recipes.empty()) return;
    fs::create_directories(to);
    for (const fs::path& recipe : recipes) {
        CheckName(recipe);
        const fs::path target = to / (recipe.stem().string() + ".wav");
        // The bytes are complete before the target is opened, so a recipe that fails to parse or
        // render leaves its earlier WAV file untouched.
        WriteIfChanged(target, bake(ReadText(recipe), recipe.string()));
        written.push_back(target);
    }
}

/// Rendering fails only for a silent recipe; name its file.
template <class Render>
std::vector<std::int16_t> Rendered(const std::string& file, Render render) {
    // Only std::domain_error is translated, as the renderer does not know which file it works for;
    // other exceptions pass through unchanged.
    try {
        return render();
    } catch (const std::domain_error& error) {
        throw RecipeError(file, 0, 0, error.what());
    }
}

} // namespace

std::vector<fs::path> BakeSounds(const fs::path& contentDir, const fs::path& outDir) {
    std::vector<fs::path> written;
    BakeFolder(
        contentDir / "sounds", outDir / "sounds",
        [](std::string_view text, const std::string& file) {
            const SoundRecipe recipe = ParseSoundRecipe(text, file);
            return EncodeWav(Rendered(file, [&] { return RenderSound(recipe); }), 1);
        },
        written);
    BakeFolder(
        contentDir / "music", outDir / "music",
        [](std::string_view text, const std::string& file) {
            const Song song = ParseSong(text, file);
            return EncodeWav(Rendered(file, [&] { return RenderSong(song); }), 2);
        },
        written);
    return written;
}

} // namespace bake
