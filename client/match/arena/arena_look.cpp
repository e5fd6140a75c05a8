#include "client/match/arena/arena_look.h"

#include "client/assets/asset_base.h"
#include "client/assets/asset_db.h"
#include "client/match/arena/map_tiles.h"
#include "client/match/arena/solid_views.h"
#include "client/match/mode_presentation.h"
#include "client/match/views/entity_bound_views.h"
#include "client/match/views/teleporter_view.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/scene/transform.h"
#include "platform/engine/scene_drawing/mesh_renderer.h"
#include "platform/engine/scene_drawing/static_batch.h"
#include "platform/engine/world.h"
#include "platform/kit/assets/asset_registry.h"
#include "platform/kit/log.h"
#include "sim/game/rules/bomb_defusal.h"
#include "sim/game/rules/deathmatch.h"
#include "sim/game/rules/game_rules_data.h"
#include "sim/game/rules/last_man_standing.h"
#include "sim/game/rules/last_team_standing.h"
#include "sim/game/rules/singleplayer.h"
#include "sim/game/rules/team_deathmatch.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <stdexcept>

namespace client {
namespace {

/// How many tiles of the land outside are laid around the grid, so that the camera never sees past the world.
constexpr int OutsideBorder = 9;
/// The width of the plain land beyond the border, in metres.
constexpr float HorizonWidth = 400;
/// The share of floor tiles that carry the theme's details.
constexpr float DetailShare = 0.3f;
/// How wide a spawn pad is, in metres, and how far its team colour is softened towards white.
constexpr float PadWidth = 1.05f;
constexpr float PadSoftening = 0.5f;
/// The free-for-all pads' colour: a warm cream that reads on every theme.
constexpr glm::vec4 NeutralPad{1.0f, 0.93f, 0.72f, 1};

/// The footprint of a collider on the ground: centre, size and yaw, in world metres and degrees.
struct Footprint {
    glm::vec2 centre{0.0f};
    glm::vec2 size{0.0f};
    float yawDegrees = 0;
    bool round = false;
};

std::optional<Footprint> FootprintOf(const kit::StaticCollider2D& collider) {
    const kit::Shape2D& shape = collider.Shape;
    Footprint footprint;
    footprint.centre = {collider.Position.X.AsFloat() + shape.Offset.X.AsFloat(),
                        collider.Position.Y.AsFloat() + shape.Offset.Y.AsFloat()};
    // Counter-clockwise on the map (from +x to +y, that is from world +x to +z) is a negative yaw.
    footprint.yawDegrees = -collider.Rotation.AsFloat() * 180.0f / std::numbers::pi_v<float>;
    switch (shape.Type) {
    case kit::ShapeType::Box:
        footprint.size = {2 * shape.Extents.X.AsFloat(), 2 * shape.Extents.Y.AsFloat()};
        break;
    case kit::ShapeType::Circle:
        footprint.size = glm::vec2(2 * shape.Radius.AsFloat());
        footprint.round = true;
        break;
    case kit::ShapeType::Polygon: {
        const kit::AssetRegistry* registry = kit::AssetRegistry::Active();
        const auto* polygon = registry != nullptr ? registry->Find<kit::PolygonAsset>(shape.PolygonAsset) : nullptr;
        if (polygon == nullptr || polygon->Polygon.Vertices.empty()) return std::nullopt;
        glm::vec2 low{1e9f};
        glm::vec2 high{-1e9f};
        for (const auto& vertex : polygon->Polygon.Vertices) {
            low = glm::min(low, glm::vec2(vertex.X.AsFloat(), vertex.Y.AsFloat()));
            high = glm::max(high, glm::vec2(vertex.X.AsFloat(), vertex.Y.AsFloat()));
        }
        footprint.centre += (low + high) * 0.5f;
        footprint.size = high - low;
        break;
    }
    default:
        return std::nullopt;
    }
    if (!(footprint.size.x > 0.01f && footprint.size.y > 0.01f) || !std::isfinite(footprint.size.x) ||
        !std::isfinite(footprint.size.y))
        return std::nullopt;
    return footprint;
}

glm::vec3 Ground(glm::vec2 at, float height = 0) {
    return {at.x, height, at.y};
}

struct BakedTile {
    std::string view;
    glm::vec2 at{0.0f};
    char16_t ascii = 0; ///< The layout character the tile was made for; 0 when the bake did not say.
};

/// A view name as the maps give it, "<theme>/<tile>" of lower-case letters, digits, '-' and '_': nothing that could
/// lead out of the models folder.
bool IsTileView(std::string_view view) {
    const auto slash = view.find('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 == view.size()) return false;
    return std::all_of(view.begin(), view.end(),
                       [](char c) {
                           return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '/';
                       }) &&
           view.find('/', slash + 1) == std::string_view::npos;
}

/// One baked tile {"view": "quarry/floor", "position": [x, y]}; none for an entry of another form.
std::optional<BakedTile> TileOf(const boost::json::value& entry) {
    const auto* tile = entry.if_object();
    if (tile == nullptr) return std::nullopt;
    const auto* view = tile->if_contains("view");
    const auto* position = tile->if_contains("position");
    if (view == nullptr || !view->is_string() || !IsTileView(view->as_string())) return std::nullopt;
    if (position == nullptr || !position->is_array() || position->as_array().size() != 2) return std::nullopt;
    const auto& pair = position->as_array();
    if (!pair[0].is_number() || !pair[1].is_number()) return std::nullopt;
    const glm::vec2 at{static_cast<float>(pair[0].to_number<double>()),
                       static_cast<float>(pair[1].to_number<double>())};
    if (!std::isfinite(at.x) || !std::isfinite(at.y) || std::abs(at.x) > 1e5f || std::abs(at.y) > 1e5f)
        return std::nullopt;
    char16_t ascii = 0;
    if (const auto* character = tile->if_contains("ascii");
        character != nullptr && character->is_string() && character->as_string().size() == 1)
        ascii = static_cast<unsigned char>(character->as_string()[0]);
    return BakedTile{std::string(view->as_string()), at, ascii};
}

/// A number from 0 to 1 that stays the same for a cell, so that the outside looks scattered but never flickers.
float CellNoise(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

/// Places the templates of one arena.
class ArenaBuilder {
public:
    ArenaBuilder(engine::World& world, std::filesystem::path folder)
        : world_(world), folder_(std::move(folder)), library_(folder_) {}

    engine::Object& Build(const kit::Map& map, const boost::json::object& client, const ArenaMarkings& markings) {
        const auto* scene = client.if_contains("scene");
        const auto* tiles = scene != nullptr && scene->is_object() ? scene->as_object().if_contains("tiles") : nullptr;
        if (tiles == nullptr || !tiles->is_array() || tiles->as_array().empty())
            throw std::invalid_argument("the map " + map.Name() + " has no baked tiles");
        theme_ = ArenaTheme(client);
        if (!IsTileView(theme_ + "/floor")) throw std::invalid_argument("the map " + map.Name() + " has no theme");
        const auto* size = scene->as_object().if_contains("tileSize");
        tileSize_ = size != nullptr ? static_cast<float>(size->to_number<double>()) : 2.0f;
        if (!(tileSize_ > 0) || !std::isfinite(tileSize_)) tileSize_ = 2.0f;

        root_ = &world_.CreateObject("Arena");
        static_ = &world_.CreateObject("Static", root_);
        generated_ = &world_.CreateObject(GeneratedTilesName, static_);
        brushes_ = &world_.CreateObject("Brushes", root_);
        furniture_ = &world_.CreateObject("Furniture", root_);
        for (const auto& entry : tiles->as_array())
            if (const auto tile = TileOf(entry)) {
                origin_ = tile->at;
                break;
            }
        LayTiles(tiles->as_array());
        if (skipped_ > 0)
            engine::Logger::Warn(kit::Format("The map {0} has {1} tiles of no known form", map.Name(), skipped_));
        LayOutside();
        for (std::size_t i = 0; i < map.StaticColliders.size(); ++i) {
            engine::Object* dressed = Dress(map.StaticColliders[i], static_cast<int>(i), markings);
            if (dressed != nullptr) AddTeleporterView(*dressed, static_cast<std::int32_t>(i), markings);
        }
        for (const auto& pad : markings.pads) {
            engine::Object* placed =
                Place("models/furniture/spawn-pad.json", *static_, Ground(pad.at), {PadWidth, 1, PadWidth});
            if (placed == nullptr) continue;
            const glm::vec4 soft = glm::mix(pad.colour, glm::vec4(1.0f), PadSoftening);
            for (auto* renderer : placed->GetComponentsInChildren<engine::MeshRenderer>(true))
                renderer->properties.tint = soft;
        }
        Merge();
        return *root_;
    }

private:
    std::string TileFile(const std::string& view) const { return "models/" + view + ".json"; }

    bool Exists(const std::string& file) {
        auto found = exists_.find(file);
        if (found == exists_.end()) found = exists_.emplace(file, std::filesystem::exists(folder_ / file)).first;
        return found->second;
    }

    engine::Object* Place(const std::string& file, engine::Object& parent, glm::vec3 at, glm::vec3 scale = glm::vec3(1),
                          float yawDegrees = 0) {
        if (!Exists(file)) {
            if (missing_.insert(file).second) engine::Logger::Warn("The arena has no template " + file);
            return nullptr;
        }
        engine::Object& object = library_.Instantiate(world_, file, &parent);
        object.local.position = at;
        object.local.scale *= scale;
        if (yawDegrees != 0) object.local.rotation = engine::RotationFromEulerDegrees({0, yawDegrees, 0});
        return &object;
    }

    /// The grid cell of a map position, counted from the first tile's cell. The bake puts tile centres at odd
    /// metres, halfway between two multiples of the tile size, so cells are counted from a tile's centre rather
    /// than from the map's origin, where rounding would fold two cells into one and leave a row without a cell.
    std::pair<int, int> CellOf(glm::vec2 at) const {
        const glm::vec2 cell = (at - origin_) / tileSize_;
        return {static_cast<int>(std::lround(cell.x)), static_cast<int>(std::lround(cell.y))};
    }
    glm::vec2 CentreOf(int x, int y) const {
        return origin_ + glm::vec2(static_cast<float>(x), static_cast<float>(y)) * tileSize_;
    }

    static bool IsSolidView(const std::string& view) { return view.ends_with("/wall") || view.ends_with("/pillar"); }

    /// One tile of the grid under "Generated": a root at its cell's corner with the tile's handle, holding the
    /// tile's view centred in the cell. The view is null when its template is missing.
    struct MadeTile {
        TileHandle* handle = nullptr;
        engine::Object* view = nullptr;
    };
    MadeTile Tile(const std::string& view, glm::vec2 centre, char16_t ascii) {
        const float scale = tileSize_ / 2.0f;
        engine::Object& root = world_.CreateObject(view, generated_);
        root.local.position = Ground(centre) - glm::vec3(scale, 0, scale);
        root.local.scale = {scale, 1, scale};
        auto& handle = root.AddComponent<TileHandle>();
        handle.scale = {scale, 1, scale};
        handle.Initialize(ascii);
        return {&handle, Place(TileFile(view), root, {1, 0, 1})};
    }

    void LayTiles(const boost::json::array& tiles) {
        for (const auto& entry : tiles) {
            const auto tile = TileOf(entry);
            if (!tile) {
                ++skipped_;
                continue;
            }
            const std::string& view = tile->view;
            const glm::vec2 at = tile->at;
            const auto cell = CellOf(at);
            cells_[cell] = view;
            if (view.ends_with("/pillar")) Tile(theme_ + "/floor", at, tile->ascii);
            const MadeTile made = Tile(view, at, tile->ascii);
            engine::Object* placed = made.view;
            if (placed == nullptr) continue;
            // Walls and pillars are square and turned about at random, so that a long run never repeats one tile.
            if (IsSolidView(view))
                made.handle->SetRotation(static_cast<int>(CellNoise(cell.first + 7, cell.second - 3) * 4) % 4);
            // A few floor tiles carry the theme's scattered details (pebbles, clover, nail heads), each turned its own
            // way.
            const float noise = CellNoise(cell.first, cell.second);
            if (!view.ends_with("/floor") || noise >= DetailShare) continue;
            const int variant = static_cast<int>(noise / DetailShare * 3);
            const std::string detail =
                TileFile(theme_ + "/floor_detail" + (variant == 0 ? "" : "_" + std::to_string(variant + 1)));
            if (!Exists(detail)) continue;
            auto& tiler = placed->AddComponent<ViewTiler>();
            tiler.view = detail;
            tiler.randomizeRotation = true;
            tiler.Tile(glm::vec2(2.0f), MakeCopy(), [&](int, int) { return CellNoise(cell.second, cell.first); });
        }
    }

    /// Copies for a view tiler: the template at the tiler's place.
    ViewTiler::MakeCopy MakeCopy() {
        return [this](const std::string& file, engine::Object& parent) { return Place(file, parent, glm::vec3(0)); };
    }

    void LayOutside() {
        if (cells_.empty()) return;
        int lowX = cells_.begin()->first.first;
        int highX = lowX;
        int lowY = cells_.begin()->first.second;
        int highY = lowY;
        for (const auto& [cell, view] : cells_) {
            lowX = std::min(lowX, cell.first);
            highX = std::max(highX, cell.first);
            lowY = std::min(lowY, cell.second);
            highY = std::max(highY, cell.second);
        }
        const std::string file = TileFile(theme_ + "/outside");
        const float scale = tileSize_ / 2.0f;
        // One wide, plain piece of the same land lies under the border and reaches to the horizon.
        const glm::vec2 middle = (CentreOf(lowX, lowY) + CentreOf(highX, highY)) / 2.0f;
        if (engine::Object* horizon =
                Place(file, *static_, Ground(middle, -0.02f), {HorizonWidth / 2.0f, 1, HorizonWidth / 2.0f})) {
            if (engine::Object* dressing = horizon->Find("Dressing")) dressing->SetActive(false);
        }
        for (int x = lowX - OutsideBorder; x <= highX + OutsideBorder; ++x) {
            for (int y = lowY - OutsideBorder; y <= highY + OutsideBorder; ++y) {
                if (cells_.contains({x, y})) continue;
                engine::Object* tile = Place(file, *static_, Ground(CentreOf(x, y)), {scale, 1, scale},
                                             90.0f * static_cast<float>(static_cast<int>(CellNoise(y, x) * 4)));
                if (tile == nullptr) return;
                // Dress only some of the land, so that it reads as ground and not as a pattern.
                if (engine::Object* dressing = tile->Find("Dressing"); dressing != nullptr && CellNoise(x, y) > 0.3f)
                    dressing->SetActive(false);
            }
        }
    }

    /// Whether a collider is drawn by the wall tiles it was baked from.
    bool CoveredByTiles(const Footprint& footprint) const {
        const auto found = cells_.find(CellOf(footprint.centre));
        return found != cells_.end() && IsSolidView(found->second);
    }

    /// Draws one collider; answers the furniture placed for it, if any.
    engine::Object* Dress(const kit::Map::StaticCollider& collider, int index, const ArenaMarkings& markings) {
        const auto footprint = FootprintOf(collider.Collider);
        if (!footprint) return nullptr;
        const std::string& asset = collider.AssetGuid;
        const bool brush = asset.ends_with("/brush") || collider.Name.find("brush") != std::string::npos;
        if (brush) {
            Brush(*footprint, index);
            return nullptr;
        }
        if (asset.ends_with("bomb/site") || collider.Name.starts_with("site")) {
            if (!markings.bombSites) return nullptr;
            const float scale = std::min(footprint->size.x, footprint->size.y) / 6.0f;
            engine::Object* site =
                Place("models/furniture/bomb-site.json", *static_, Ground(footprint->centre), {scale, 1, scale});
            if (site == nullptr) return nullptr;
            const std::string letter = BombSiteLetter(collider.Name);
            for (const char* mark : {"Mark A", "Mark B"})
                if (engine::Object* drawn = site->Find(mark)) drawn->SetActive(letter == std::string_view(mark + 5));
            return nullptr;
        }
        if (asset.starts_with("furniture/") && Exists("models/" + asset + ".json"))
            return Furniture(asset, *footprint, index);
        if (collider.Collider.IsTrigger || CoveredByTiles(*footprint)) return nullptr;
        // A solid collider that no tile draws: the theme's pillar over a round one, and the theme's wall over any
        // other.
        if (footprint->round) {
            Place(TileFile(theme_ + "/pillar"), *static_, Ground(footprint->centre),
                  {footprint->size.x / 2.0f, 1, footprint->size.y / 2.0f}, footprint->yawDegrees);
            return nullptr;
        }
        WallRun(*footprint);
        return nullptr;
    }

    /// Whole wall tiles over a wall's footprint, stretched a little to cover it exactly and turned about at random,
    /// so that a long run of the outer walls carries the same dressed top as the tiled walls instead of one tile
    /// drawn out into streaks.
    void WallRun(const Footprint& footprint) {
        engine::Object& run = world_.CreateObject("wall run", static_);
        run.local.position = Ground(footprint.centre);
        if (footprint.yawDegrees != 0)
            run.local.rotation = engine::RotationFromEulerDegrees({0, footprint.yawDegrees, 0});
        auto& tiler = run.AddComponent<ViewTiler>();
        tiler.view = TileFile(theme_ + "/wall");
        tiler.viewDimensions = glm::vec2(2.0f);
        tiler.randomizeRotation = true;
        const auto cell = CellOf(footprint.centre);
        tiler.Tile(footprint.size, MakeCopy(),
                   [&](int x, int y) { return CellNoise(cell.first + x, cell.second - y); });
    }

    /// A teleporter's pad shows how long ago it last sent someone.
    static void AddTeleporterView(engine::Object& dressed, std::int32_t index, const ArenaMarkings& markings) {
        for (const auto& pad : markings.teleporters) {
            if (pad.staticColliderIdx != index) continue;
            auto& view = dressed.AddComponent<TeleporterView>();
            view.staticColliderIdx = index;
            view.teleportTo = Ground({pad.destination.X.AsFloat(), pad.destination.Y.AsFloat()});
        }
    }

    void Brush(const Footprint& footprint, int index) {
        // Whole tiles of tall grass, stretched a little to cover the footprint exactly, and turned about at random
        // so that neighbouring patches do not repeat each other. Each patch is drawn on its own, so that it can
        // turn see-through for a viewer who stands in it or has revealed it.
        engine::Object& patch = world_.CreateObject("brush", brushes_);
        patch.local.position = Ground(footprint.centre);
        patch.AddComponent<StaticCollider>().autoGeneratedColliderIdx = index;
        patch.AddComponent<HideCharactersView>();
        auto& tiler = patch.AddComponent<ViewTiler>();
        tiler.view = TileFile(theme_ + "/brush");
        tiler.randomizeRotation = true;
        const int alongX = std::max(1, static_cast<int>(std::lround(footprint.size.x / 2.0f)));
        const int alongY = std::max(1, static_cast<int>(std::lround(footprint.size.y / 2.0f)));
        const glm::vec2 step{footprint.size.x / static_cast<float>(alongX),
                             footprint.size.y / static_cast<float>(alongY)};
        const glm::vec2 corner = footprint.centre - footprint.size * 0.5f + step * 0.5f;
        tiler.Tile(footprint.size, MakeCopy(), [&](int x, int y) {
            const auto cell =
                CellOf(corner + glm::vec2(static_cast<float>(x) * step.x, static_cast<float>(y) * step.y));
            return CellNoise(cell.first + x, cell.second + y);
        });
    }

    engine::Object* Furniture(const std::string& asset, const Footprint& footprint, int index) {
        // The pieces are made for a one-metre footprint (the teleport pad's ring for 1.6 m); long pieces such as
        // gates and doors span their collider's long side along the model's x.
        glm::vec2 size = footprint.size;
        float yaw = footprint.yawDegrees;
        const bool spansX = asset.ends_with("gate") || asset.find("door") != std::string::npos;
        if (spansX && size.y > size.x) {
            std::swap(size.x, size.y);
            yaw -= 90;
        }
        if (asset.ends_with("/pad")) size /= 1.6f;
        engine::Object& holder = world_.CreateObject(asset, furniture_);
        engine::Object* placed =
            Place("models/" + asset + ".json", holder, Ground(footprint.centre), {size.x, 1, size.y}, yaw);
        if (placed == nullptr) return &holder;
        if (auto* link = placed->GetComponent<StaticCollider>())
            link->autoGeneratedColliderIdx = index;
        else
            placed->AddComponent<StaticCollider>().autoGeneratedColliderIdx = index;
        return &holder;
    }

    /// Merges what `group` draws into a few draws on it; the objects that drew it go.
    void MergeAway(engine::Object& group) {
        engine::MergeStaticMeshes(group);
        for (engine::Object* child : group.Children())
            if (!child->Name().starts_with("Merged ")) world_.Destroy(*child);
    }

    void Merge() {
        engine::MergeStaticMeshes(*static_);
        // The merged draws hold all that the tiles drew: the tiles themselves can go.
        for (engine::Object* child : static_->Children())
            if (!child->Name().starts_with("Merged ")) world_.Destroy(*child);
        for (engine::Object* patch : brushes_->Children()) MergeAway(*patch);
        // The furniture's still parts merge too; what its animators move, and its particles, stay as they are. A
        // piece that goes when its collider is switched off merges on its own, so that it can go whole.
        std::vector<engine::Object*> apart;
        for (engine::Animator* animator : furniture_->GetComponentsInChildren<engine::Animator>())
            apart.push_back(&animator->GetObject());
        for (DestroyStaticWhenDisabled* piece : furniture_->GetComponentsInChildren<DestroyStaticWhenDisabled>()) {
            std::vector<engine::Object*> moving;
            for (engine::Animator* animator : piece->GetObject().GetComponentsInChildren<engine::Animator>())
                moving.push_back(&animator->GetObject());
            for (engine::Object* object : moving) object->SetActive(false);
            engine::MergeStaticMeshes(piece->GetObject());
            for (engine::Object* object : moving) object->SetActive(true);
            apart.push_back(&piece->GetObject());
        }
        for (engine::Object* object : apart) object->SetActive(false);
        engine::MergeStaticMeshes(*furniture_);
        for (engine::Object* object : apart) object->SetActive(true);
    }

    engine::World& world_;
    std::filesystem::path folder_;
    engine::TemplateLibrary library_;
    std::string theme_;
    float tileSize_ = 2;
    glm::vec2 origin_{0.0f};
    engine::Object* root_ = nullptr;
    engine::Object* static_ = nullptr;
    engine::Object* generated_ = nullptr;
    engine::Object* brushes_ = nullptr;
    engine::Object* furniture_ = nullptr;
    std::map<std::pair<int, int>, std::string> cells_;
    std::map<std::string, bool> exists_;
    std::set<std::string> missing_;
    int skipped_ = 0;
};

/// The colour of a team from its client data ("colour": "#rrggbb"), else from the palette.
glm::vec4 TeamColour(const sim::TeamDataLink& link, int index) {
    const AssetBase* team = link.Guid ? AssetDB::FindAsset(std::string_view(*link.Guid)) : nullptr;
    if (team != nullptr) {
        const auto* colour = team->ClientJson().if_contains("colour");
        if (colour != nullptr && colour->is_string() && colour->as_string().size() == 7 &&
            colour->as_string()[0] == '#') {
            const unsigned long rgb = std::strtoul(colour->as_string().c_str() + 1, nullptr, 16);
            return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
                    static_cast<float>(rgb & 0xff) / 255.0f, 1};
        }
    }
    return PaletteColour(index);
}

void AddTeamPads(ArenaMarkings& markings, const sim::MapExtraData::TeamMapData& data,
                 const std::vector<sim::TeamDataLink>& teams) {
    for (std::size_t team = 0; team < data.spawnPoints.size(); ++team) {
        const glm::vec4 colour =
            TeamColour(team < teams.size() ? teams[team] : sim::TeamDataLink{}, static_cast<int>(team));
        for (const auto& point : data.spawnPoints[team].data)
            markings.pads.push_back({{point.X.AsFloat(), point.Y.AsFloat()}, colour});
    }
}

} // namespace

ArenaMarkings ArenaMarkings::For(const sim::GameRulesData* rules, const sim::MapExtraData& data) {
    ArenaMarkings markings;
    markings.teleporters = data.teleporters;
    if (dynamic_cast<const sim::Deathmatch*>(rules) != nullptr ||
        dynamic_cast<const sim::LastManStanding*>(rules) != nullptr) {
        for (const auto& point : data.deathmatchData.spawnPoints)
            markings.pads.push_back({{point.X.AsFloat(), point.Y.AsFloat()}, NeutralPad});
    } else if (const auto* team = dynamic_cast<const sim::TeamDeathmatch*>(rules)) {
        AddTeamPads(markings, data.teamDeathmatchData, team->teams);
    } else if (const auto* last = dynamic_cast<const sim::LastTeamStanding*>(rules)) {
        AddTeamPads(markings, data.lastTeamStandingData, last->teams);
    } else if (const auto* bomb = dynamic_cast<const sim::BombDefusal*>(rules)) {
        std::vector<sim::TeamDataLink> teams;
        teams.reserve(bomb->teams.size());
        for (const auto& side : bomb->teams) teams.push_back(side.link);
        AddTeamPads(markings, data.bombDefusalData, teams);
        markings.bombSites = true;
    } else if (dynamic_cast<const sim::Singleplayer*>(rules) != nullptr) {
        const auto& start = data.singleplayerData.spawnPoint;
        markings.pads.push_back({{start.X.AsFloat(), start.Y.AsFloat()}, PaletteColour(1)});
    }
    return markings;
}

std::string BombSiteLetter(std::string_view colliderName) {
    constexpr std::string_view prefix = "site ";
    if (colliderName.size() != prefix.size() + 1 || !colliderName.starts_with(prefix)) return {};
    const char letter = colliderName.back();
    if (letter < 'a' || letter > 'z') return {};
    return std::string(1, static_cast<char>(letter - 'a' + 'A'));
}

std::string ArenaTheme(const boost::json::object& client) {
    if (const auto* theme = client.if_contains("theme"); theme != nullptr && theme->is_string())
        return std::string(theme->as_string());
    const auto* scene = client.if_contains("scene");
    if (scene == nullptr || !scene->is_object()) return {};
    const auto* tiles = scene->as_object().if_contains("tiles");
    if (tiles == nullptr || !tiles->is_array() || tiles->as_array().empty()) return {};
    const auto* view = tiles->as_array().front().as_object().if_contains("view");
    if (view == nullptr || !view->is_string()) return {};
    const std::string text(view->as_string());
    return text.substr(0, text.find('/'));
}

engine::Object& BuildArenaLook(engine::World& world, const std::filesystem::path& content, const kit::Map& map,
                               const boost::json::object& client, const ArenaMarkings& markings) {
    RegisterEntityBoundViews();
    return ArenaBuilder(world, content).Build(map, client, markings);
}

void BuildMatchScenery(engine::World& world, const kit::Map& map, const sim::GameRulesData* rules) {
    const AssetBase* container = AssetDB::Loaded() ? AssetDB::FindAsset(std::string_view(map.Guid())) : nullptr;
    if (container == nullptr || !container->ClientJson().contains("scene")) return BuildSolidScenery(world, map);
    const kit::AssetRegistry* registry = kit::AssetRegistry::Active();
    const auto* data = registry != nullptr ? registry->FindByGuid<sim::MapExtraData>(map.UserAssetGuid) : nullptr;
    const ArenaMarkings markings = data != nullptr ? ArenaMarkings::For(rules, *data) : ArenaMarkings{};
    BuildArenaLook(world, AssetDB::ContentFolder(), map, container->ClientJson(), markings);
}

} // namespace client
