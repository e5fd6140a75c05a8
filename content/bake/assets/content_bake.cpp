/*
 * Bakes a content folder into the files a match loads. Documents are read into one list of assets,
 * which is sorted by GUID so that an asset's id is its position plus one; fields, links and maps
 * are then checked against that order. Adding the view assets changes the positions, so ids are
 * resolved and fields read a second time before the text is validated and written. Faults in
 * authored content are thrown with their file and line, while remarks that need not stop the bake
 * gather in the report.
 */
#include "content/bake/assets/content_bake.h"

#include "content/bake/assets/authored_asset.h"
#include "content/bake/assets/authoring_hooks.h"
#include "content/bake/assets/view_catalog.h"
#include "content/bake/audio/bake_sounds.h"
#include "content/bake/catalogue/catalogue_baker.h"
#include "content/bake/maps/map_bake.h"
#include "platform/kit/assets/map.h"
#include "platform/kit/atomic_file.h"
#include "platform/kit/fields/field_context.h"
#include "platform/kit/log.h"
#include "platform/kit/session/frame_base.h"
#include "sim/behaviours/bomb_roles.h"
#include "sim/behaviours/brushes.h"
#include "sim/content/baked_content.h"
#include "sim/content/entity_view.h"
#include "sim/content/entity_views_list.h"
#include "sim/game/rules/game_rules_data.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace bake {

namespace fs = std::filesystem;

namespace {

/// Folders of content that other parts of the bake read, or that are not content.
bool SkippedFolder(const fs::path& relative) {
    // Only the first part of the path counts: sounds/a.yaml is skipped, maps/sounds/a.yaml is not.
    const std::string first = relative.begin()->string();
    return first == "bake" || first == "sounds" || first == "music";
}

/// Every file below `dir` that passes `keep`, by relative path in byte order, so that every bake meets the files
/// in the same order.
std::vector<fs::path> FilesBelow(const fs::path& dir, const std::function<bool(const fs::path&)>& keep) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), dir);
        if (SkippedFolder(relative) || !keep(relative)) continue;
        files.push_back(relative);
    }
    // Directory iteration has no fixed order. The generic form compares with forward slashes on
    // every platform, so the order does not depend on the separator.
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.generic_string() < b.generic_string(); });
    return files;
}

// Binary mode keeps the bytes as they are, which both the comparison in WriteIfChanged and the
// plain file copies rely on.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An output whose bytes already match is not touched, so it keeps its modification time and a
// repeated bake does not make it look new.
void WriteIfChanged(const fs::path& file, const std::string& text) {
    if (fs::is_regular_file(file) && ReadFile(file) == text) return;
    kit::EnsureFolder(file.parent_path());
    kit::WriteFileAtomically(file, text, 0644);
}

// Holds the state of a single bake. Run is meant to be called once, since the assets, documents
// and report only accumulate.
class Baker {
public:
    explicit Baker(const BakeOptions& options) : options_(options), views_(options.contentDir) {}

    // The order of the steps matters: CheckGuids builds the index that reading fields, links and
    // maps look things up in, and links can be checked only after the fields that hold them are
    // read.
    BakeReport Run() {
        ReadDocuments();
        CheckGuids();
        ReadFields();
        CheckLinks();
        CheckMaps();
        // The hooks put view names into the assets, and AddEntityViews collects its names from
        // there, so they have to run first.
        for (auto& asset : assets_) ApplyAuthoringHooks(asset, views_, kit::SimulationRate);
        // The views join the content, which moves ids: the fields that hold ids are read once more.
        AddEntityViews();
        ReadFields();
        // The second read can put authored values back over what the hooks had copied, so the
        // hooks are applied again.
        for (auto& asset : assets_) ApplyAuthoringHooks(asset, views_, kit::SimulationRate);
        // Validation comes before the first write, so content that the simulation refuses leaves
        // the output folder as it was.
        const std::string text = Validate();
        WriteIfChanged(options_.outDir / sim::BakedAssetsFile, text);
        WriteIfChanged(options_.outDir / sim::EntityViewsListFile, boost::json::serialize(ViewList()) + "\n");
        report_.assets = assets_.size();
        for (const auto& view : views_.Missing())
            report_.warnings.push_back(
                kit::Format("the view \"{0}\" has no template (models/{0}.json or {0}.json)", view));
        BakeProgression();
        if (options_.sounds) BakeSounds(options_.contentDir, options_.outDir);
        if (options_.copyFiles) CopyFiles();
        return report_;
    }

private:
    void ReadDocuments() {
        const auto yaml = FilesBelow(options_.contentDir, [](const fs::path& p) { return p.extension() == ".yaml"; });
        for (const auto& relative : yaml) {
            // Assets keep a plain pointer to their document. Holding it on the heap keeps that
            // address valid when the pointer moves into `documents_` and when that vector grows.
            auto document = std::make_unique<AuthoredDocument>(
                AuthoredDocument::Load((fs::path(options_.contentDir) / relative).string()));
            if (IsAssetFile(*document)) {
                for (auto& asset : ReadAssetFile(*document)) assets_.push_back(std::move(asset));
            } else if (IsMapFile(*document)) {
                // Errors that the map baker logs are carried into the report and do not stop the
                // bake here; only what it throws does.
                MapBakeLog log;
                for (auto& asset : BakeMapFile(*document, &log, &views_)) assets_.push_back(std::move(asset));
                report_.notes.insert(report_.notes.end(), log.info.begin(), log.info.end());
                report_.warnings.insert(report_.warnings.end(), log.warnings.begin(), log.warnings.end());
                report_.errors.insert(report_.errors.end(), log.errors.begin(), log.errors.end());
                ++report_.maps;
            } else {
                // YAML of any other kind, such as the progression files, is dropped here; no asset
                // points at it, so the document may be freed.
                continue;
            }
            documents_.push_back(std::move(document));
        }
    }

    // Sorts the assets by GUID, refuses repeated GUIDs and gives out the first set of ids. These
    // ids hold only until AddEntityViews inserts the views.
    void CheckGuids() {
        // Ties keep the order of reading, so a repeated GUID is reported at its second use.
        std::vector<std::size_t> order(assets_.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        // Indexes are sorted instead of the assets because std::sort is not stable; comparing the
        // original index settles ties.
        std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
            const auto& x = assets_[a].asset->Guid();
            const auto& y = assets_[b].asset->Guid();
            return x != y ? x < y : a < b;
        });
        std::vector<AuthoredAsset> sorted;
        sorted.reserve(order.size());
        for (std::size_t i : order) sorted.push_back(std::move(assets_[i]));
        assets_ = std::move(sorted);
        // After the sort equal GUIDs are neighbours, so comparing each asset with the one before
        // it finds every repeat.
        for (std::size_t i = 1; i < assets_.size(); ++i) {
            const auto& first = assets_[i - 1];
            const auto& second = assets_[i];
            if (first.asset->Guid() != second.asset->Guid()) continue;
            second.document->Fail(second.place + "/guid", "the GUID \"" + second.asset->Guid() + "\" is also used at " +
                                                              first.document->File() + ":" +
                                                              std::to_string(first.document->LineOf(first.place)));
        }
        for (std::size_t i = 0; i < assets_.size(); ++i) byGuid_[assets_[i].asset->Guid()] = i;
        // Ids start at 1: the asset at position 0 gets id 1, and 0 is never given out. An unknown
        // GUID makes `at` throw.
        const auto idOf = [this](std::string_view guid) {
            return static_cast<std::int32_t>(byGuid_.at(std::string(guid)) + 1);
        };
        for (auto& asset : assets_)
            if (asset.resolveIds) asset.resolveIds(idOf);
    }

    // Fills each asset from its authored fields. It runs twice, before and after the views are
    // added, because polygon ids are written into the fields as numbers. Assets without fields,
    // such as those a baker made, keep what they hold.
    void ReadFields() {
        for (auto& asset : assets_) {
            if (asset.fields.empty()) continue;
            // The context starts at the asset's own place, so the place in a field error is
            // complete and can be looked up in the document for its line.
            sim::ReadContext context(asset.document->File(), sim::ContentForm::Authored, asset.place);
            // Uses the same position-plus-one numbering as `idOf`, but also insists that the asset
            // is a polygon.
            context.polygonId = [this, &context](std::string_view guid) {
                const auto found = byGuid_.find(std::string(guid));
                if (found == byGuid_.end() ||
                    dynamic_cast<kit::PolygonAsset*>(assets_[found->second].asset.get()) == nullptr)
                    context.Fail("no polygon has the GUID \"" + std::string(guid) + "\"");
                return static_cast<std::int32_t>(found->second + 1);
            };
            try {
                asset.assetClass->fields->Read(asset.assetClass->object(*asset.asset), asset.fields, context);
                if (asset.assetClass->finish) asset.assetClass->finish(*asset.asset, sim::ContentForm::Authored);
            } catch (const kit::FieldError& error) {
                asset.document->Fail(error.Place(), error.Reason());
            } catch (const std::invalid_argument& error) {
                // This exception carries no place, so the fault is reported at the asset as a
                // whole.
                asset.document->Fail(asset.place, error.what());
            }
        }
    }

    // An unset link is accepted. A set one must name an existing asset, and one that the field's
    // type accepts. The visitor's places are relative to the asset, hence the prefix in the
    // messages.
    void CheckLinks() {
        for (auto& asset : assets_) {
            sim::VisitLinks(
                asset.assetClass->object(*asset.asset), *asset.assetClass->fields,
                [&](const std::string& place, std::optional<std::string>& guid, const sim::FieldType& type) {
                    if (!guid) return;
                    const auto found = byGuid_.find(*guid);
                    if (found == byGuid_.end())
                        asset.document->Fail(asset.place + place, "no asset has the GUID \"" + *guid + "\"");
                    const auto& target = assets_[found->second];
                    if (!type.accepts(*target.asset))
                        asset.document->Fail(asset.place + place, "\"" + *guid + "\" is a " + target.assetClass->name +
                                                                      ", which cannot be linked here");
                });
        }
    }

    /// One view asset for every view that the content names, so that frame state refers to views by id.
    void AddEntityViews() {
        // The set removes duplicates, and the empty view is put in first so that it gets an asset
        // even if no field names it.
        std::set<std::string> names{std::string(ViewCatalog::EmptyView)};
        for (auto& asset : assets_) {
            CollectViews(asset.assetClass->object(*asset.asset), *asset.assetClass->fields, names);
        }
        for (const auto& name : names) {
            const auto found = byGuid_.find(name);
            if (found != byGuid_.end()) {
                // A view asset that already carries this name is kept as it is; any other asset
                // with that GUID would make the name ambiguous.
                if (dynamic_cast<sim::EntityView*>(assets_[found->second].asset.get()) != nullptr) continue;
                const auto& other = assets_[found->second];
                other.document->Fail(other.place + "/guid", "the GUID \"" + name + "\" is also the name of a view");
            }
            AuthoredAsset view;
            // The view's name doubles as its GUID, which is what lets the lookup above and the
            // view list find it by name.
            view.asset = std::make_shared<sim::EntityView>(name, name);
            view.assetClass = sim::ClassOf(*view.asset);
            // An added view was written in no file. Its `fields` are empty too, so ReadFields
            // passes over it before it would use the document.
            view.document = nullptr;
            assets_.push_back(std::move(view));
        }
        // The new assets take their places in GUID order, and every id moves with them.
        std::sort(assets_.begin(), assets_.end(),
                  [](const auto& a, const auto& b) { return a.asset->Guid() < b.asset->Guid(); });
        // The old positions are stale: if a view sorts before an asset that had id 1, that asset
        // now has id 2.
        byGuid_.clear();
        for (std::size_t i = 0; i < assets_.size(); ++i) byGuid_[assets_[i].asset->Guid()] = i;
        const auto idOf = [this](std::string_view guid) {
            return static_cast<std::int32_t>(byGuid_.at(std::string(guid)) + 1);
        };
        // Overwrites the ids given out in CheckGuids, so a resolver has to work when it is called
        // a second time.
        for (auto& asset : assets_)
            if (asset.resolveIds) asset.resolveIds(idOf);
    }

    /// Every view of the content with the template it is made from, in path order.
    boost::json::value ViewList() const {
        sim::EntityViewsListAsset list;
        // The assets are still in GUID order, and a view's GUID is its path, so the list comes out
        // in path order without a sort.
        for (const auto& asset : assets_) {
            if (dynamic_cast<const sim::EntityView*>(asset.asset.get()) == nullptr) continue;
            // The root stays unset for a view whose template is not found; the view is listed all
            // the same.
            sim::EntityViewItem item{asset.asset->Guid(), std::nullopt};
            if (const auto file = views_.Find(item.Path))
                item.root = fs::relative(*file, options_.contentDir).generic_string();
            list.entries.push_back(std::move(item));
        }
        return list.ToJson();
    }

    /// The texts of every field called viewName or spawnEffectView inside a record of `fields`.
    static void CollectViews(void* object, const sim::FieldTable& fields, std::set<std::string>& names) {
        // `access` turns the record's address into the field's address, so the walk needs no
        // knowledge of the concrete class.
        for (const auto& field : fields.fields) CollectValue(field.access(object), *field.type, field.name, names);
    }
    // Follows one value by its declared kind. Optionals and lists pass the field's name down, so
    // each text in a list called viewName counts as a view; a record starts afresh with the names
    // of its own fields.
    static void CollectValue(void* value, const sim::FieldType& type, const std::string& name,
                             std::set<std::string>& names) {
        // Views are recognised by field name alone, so a view field with a new name has to be
        // added here to get its asset.
        const bool isView = name == "viewName" || name == "spawnEffectView";
        switch (type.kind) {
        case sim::FieldKind::String:
            if (isView && !static_cast<std::string*>(value)->empty()) names.insert(*static_cast<std::string*>(value));
            return;
        case sim::FieldKind::Optional:
            if (void* inner = type.get(value)) CollectValue(inner, *type.element, name, names);
            return;
        case sim::FieldKind::Record:
            CollectViews(value, *type.fields, names);
            return;
        case sim::FieldKind::List:
            for (std::size_t i = 0; i < type.size(value); ++i)
                CollectValue(type.at(value, i), *type.element, name, names);
            return;
        default:
            return;
        }
    }

    /// Furniture counts that a match has room for, and the assets that map colliders name.
    void CheckMaps() {
        for (const auto& asset : assets_) {
            const auto* map = dynamic_cast<const kit::Map*>(asset.asset.get());
            if (map == nullptr) continue;
            std::size_t brushes = 0;
            std::size_t sites = 0;
            for (const auto& collider : map->StaticColliders) {
                // A collider that names no asset has no behaviour to check or count.
                if (collider.AssetGuid.empty()) continue;
                const auto found = byGuid_.find(collider.AssetGuid);
                if (found == byGuid_.end() ||
                    dynamic_cast<const sim::BehaviorTemplate*>(assets_[found->second].asset.get()) == nullptr)
                    asset.document->Fail(asset.place, "the collider \"" + collider.Name + "\" names \"" +
                                                          collider.AssetGuid + "\", which is no behaviour");
                const kit::Asset* behaviour = assets_[found->second].asset.get();
                // The comparison adds 1 for a match and 0 otherwise.
                brushes += dynamic_cast<const sim::HideCharacters*>(behaviour) != nullptr;
                sites += dynamic_cast<const sim::BombSite*>(behaviour) != nullptr;
            }
            const auto* data = FindData(*map);
            // A map without extra data counts as having no teleport pads.
            const std::size_t pads = data != nullptr ? data->teleporters.size() : 0;
            // The limits are inclusive: 250 brushes pass and 251 fail. `names` runs parallel to
            // this array, so a new limit needs an entry in both and a higher loop bound.
            const std::pair<std::size_t, std::size_t> limits[] = {{brushes, 250}, {pads, 16}, {sites, 8}};
            const char* names[] = {"brushes", "teleport pads", "bomb sites"};
            for (std::size_t i = 0; i < 3; ++i)
                if (limits[i].first > limits[i].second)
                    asset.document->Fail(asset.place, "the map has " + std::to_string(limits[i].first) + " " +
                                                          names[i] + ", more than the " +
                                                          std::to_string(limits[i].second) + " a match holds");
        }
    }

    // Gives null both when the GUID is not known and when it belongs to an asset of another class.
    const sim::MapExtraData* FindData(const kit::Map& map) const {
        const auto found = byGuid_.find(map.UserAssetGuid);
        return found == byGuid_.end() ? nullptr
                                      : dynamic_cast<const sim::MapExtraData*>(assets_[found->second].asset.get());
    }

    /// The baked text, once the simulation's own checks accept it; a refused asset is reported where it was
    /// written.
    std::string Validate() {
        // The exact text that will be written is parsed back, so the check covers the writing as
        // well as the assets.
        std::vector<sim::ContentEntry> entries;
        entries.reserve(assets_.size());
        for (const auto& asset : assets_) entries.push_back({asset.asset, asset.client});
        std::string text = sim::WriteBakedText(std::move(entries));
        try {
            (void)sim::ParseBakedContent(text, (options_.outDir / sim::BakedAssetsFile).string());
        } catch (const kit::FieldError& error) {
            // Drops the leading slash, so the place "/abc" looks up the GUID "abc".
            const std::string guid = error.Place().size() > 1 ? error.Place().substr(1) : "";
            const auto found = byGuid_.find(guid);
            // A place that is not just a GUID cannot be traced to an asset, so the error goes on
            // unchanged.
            if (found == byGuid_.end()) throw;
            const auto& asset = assets_[found->second];
            asset.document->Fail(asset.place, error.Reason());
        }
        return text;
    }

    // The progression files hold `catalogue:` rather than `assets:`; they become the one JSON file that both the
    // game and the server read.
    void BakeProgression() {
        const fs::path folder = options_.contentDir / CatalogueFolder;
        // Content without a catalogue folder is valid and writes no catalogue file.
        if (!fs::is_directory(folder)) return;
        const fs::path modes = options_.contentDir / "hud" / "modes.json";
        // The modes file is optional; an empty path stands for its absence.
        WriteIfChanged(options_.outDir / BakedCatalogueFile,
                       BakeCatalogue(CatalogueSources(folder), fs::exists(modes) ? modes : fs::path()) + "\n");
    }

    void CopyFiles() {
        // Sources, notes and build files stay behind; the folders that SkippedFolder names are
        // left out by FilesBelow.
        const auto keep = [](const fs::path& p) {
            const std::string extension = p.extension().string();
            return extension != ".yaml" && extension != ".md" && p.filename() != "CMakeLists.txt";
        };
        for (const auto& relative : FilesBelow(options_.contentDir, keep))
            WriteIfChanged(options_.outDir / relative, ReadFile(options_.contentDir / relative));
    }

    // Held by reference, so the options must outlive the baker.
    const BakeOptions& options_;
    ViewCatalog views_;
    BakeReport report_;
    // Owns the documents that the assets point into, so they have to stay for the whole bake.
    std::vector<std::unique_ptr<AuthoredDocument>> documents_;
    // In GUID order from CheckGuids on; an asset's position plus one is its id.
    std::vector<AuthoredAsset> assets_;
    // Position in `assets_` by GUID; it must be rebuilt whenever that vector is reordered.
    std::map<std::string, std::size_t> byGuid_;
};

} // namespace

BakeReport BakeContent(const BakeOptions& options) {
    // Checked up front so that a wrong path gives a clear message instead of a directory iteration
    // error.
    if (!fs::is_directory(options.contentDir))
        throw std::runtime_error(options.contentDir.string() + ": not a content folder");
    return Baker(options).Run();
}

} // namespace bake
