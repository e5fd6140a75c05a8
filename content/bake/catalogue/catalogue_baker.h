#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace bake {

/// An authored progression file that cannot be baked; `what()` names the file and the asset.
class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Bakes the progression that client and server share (items, heroes, victory road, lootboxes, free box,
/// referral reward, ranked tiers, quick-chat phrases, word lists) from the authored YAML files into one JSON
/// text. Each file holds `catalogue:`, a list of maps with `class`, `guid`, `name` and the class's fields (the
/// simulation's asset bake reads only files of `assets:`, so the two never read each other's files). The top
/// level of the output is the form the server reads (docs/protocol.md); the member "client" adds what only
/// the game shows. The victory road comes out sorted by threshold, equal thresholds in authored order.
/// Checks: unique guids, known items, a first reward of at most 50 medals that unlocks a hero outright, and
/// every hero unlockable from the victory road alone. With `modesFile` (the modes' JSON settings) the member
/// "match" says the most experience, medals and ranked points and the least ranked points that one match's result
/// pays before the live bonuses, which the server holds match reports to. Throws `CatalogueError`.
std::string BakeCatalogue(const std::vector<std::filesystem::path>& files, const std::filesystem::path& modesFile = {});

/// The `.yaml` files of `folder`, by name.
std::vector<std::filesystem::path> CatalogueSources(const std::filesystem::path& folder);

} // namespace bake
