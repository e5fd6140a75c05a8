/*
 * Reads the explicitly authored markers of a map and adds them to the same lists that the tile
 * grid fills. ReadMarkers walks the optional sections; simple entries are stored on the spot,
 * larger ones go to ReadPermanent, ReadCollider, ReadBox and ReadSingleplayer. These share small
 * readers for positions, yaws, links, shapes and materials. Authored values are converted to fixed
 * point as they are stored, while waypoints, teleporters and outlines remain in floating point for
 * planning. A wrong value ends the bake through `read_.Fail` with the place of the entry.
 */
#include "content/bake/assets/view_catalog.h"
#include "content/bake/maps/map_baker.h"
#include "sim/content/baked_content.h"

namespace bake {

// Resolves a position given either as a grid cell or as plane coordinates. The cell key wins when
// both are present, and the other is then not read. A cell is [column, row] counted from 0, as in
// the grid, and depends on the grid's size; the coordinates are taken as they are.
Point2 MapBaker::Position(const boost::json::object& entry, const std::string& place, std::string_view cellKey,
                          std::string_view atKey) {
    if (const auto* cell = entry.if_contains(cellKey)) {
        const auto p = read_.Numbers<2>(*cell, place + "/" + std::string(cellKey));
        return Cell(p[0], p[1]);
    }
    if (const auto* at = entry.if_contains(atKey)) {
        const auto p = read_.Numbers<2>(*at, place + "/" + std::string(atKey));
        return {p[0], p[1]};
    }
    // Fail does not return, so this path needs no value.
    read_.Fail(place, "needs a position (" + std::string(cellKey) + " or " + std::string(atKey) + ")");
}

// The number is passed on unconverted; callers hand it to Rotation or store it beside the
// position. A missing yaw means 0.
double MapBaker::Yaw(const boost::json::object& entry, const std::string& place) {
    const auto* yaw = entry.if_contains("yaw");
    return yaw != nullptr ? read_.Number(*yaw, place + "/yaw") : 0.0;
}

// Reads a list of texts into links, in authored order. A missing key gives an empty list, while an
// empty text inside the list is an error.
std::vector<sim::BehaviorTemplateLink> MapBaker::Links(const boost::json::object& entry, std::string_view key,
                                                       const std::string& place) {
    std::vector<sim::BehaviorTemplateLink> links;
    const auto* list = entry.if_contains(key);
    if (list == nullptr) return links;
    const auto& items = read_.List(*list, place + "/" + std::string(key));
    for (std::size_t i = 0; i < items.size(); ++i)
        links.push_back({read_.Text(items[i], place + "/" + std::string(key) + "/" + std::to_string(i))});
    return links;
}

void MapBaker::ReadMarkers(const boost::json::object& markers) {
    // Since the sections are optional, a misspelled one would otherwise be skipped silently.
    read_.Only(markers, "/map/markers",
               {"waypoints", "deathmatchSpawns", "teamSpawns", "deathCircle", "teleporters", "permanents", "boxes",
                "colliders", "singleplayer"});
    ForEach(markers, "waypoints", [&](const boost::json::object& entry, const std::string& place) {
        read_.Only(entry, place, {"cell", "at"});
        // A waypoint starts without links; the second member stays empty here.
        waypoints_.push_back({Position(entry, place), {}});
    });
    ForEach(markers, "deathmatchSpawns", [&](const boost::json::object& entry, const std::string& place) {
        read_.Only(entry, place, {"cell", "at"});
        markers_.deathmatchSpawns.push_back({{Fixed(Position(entry, place))}});
    });
    ForEach(markers, "teamSpawns", [&](const boost::json::object& entry, const std::string& place) {
        read_.Only(entry, place, {"cell", "at", "team"});
        const auto* team = entry.if_contains("team");
        // A missing team becomes -1 and so fails the same check as a bad one. The comparison with
        // floor rejects fractions such as 1.5, which the cast below would cut to 1.
        const double index = team != nullptr ? read_.Number(*team, place + "/team") : -1;
        if (index < 0 || index > 15 || index != std::floor(index)) read_.Fail(place + "/team", "expected a team 0..15");
        TeamSpawn(static_cast<std::size_t>(index), Position(entry, place));
    });
    ForEach(markers, "deathCircle", [&](const boost::json::object& entry, const std::string& place) {
        read_.Only(entry, place, {"cell", "at"});
        markers_.deathCircleSpawns.push_back({Fixed(Position(entry, place))});
    });
    ForEach(markers, "teleporters", [&](const boost::json::object& entry, const std::string& place) {
        read_.Only(entry, place, {"cell", "at", "toCell", "to", "radius", "behavior", "name"});
        PlannedTeleporter teleporter;
        teleporter.at = Position(entry, place);
        // The destination follows the same rule as the entrance under its own keys, so one end may
        // be a cell and the other a coordinate.
        teleporter.to = Position(entry, place, "toCell", "to");
        teleporter.radius = entry.contains("radius") ? read_.Number(entry.at("radius"), place + "/radius") : 0.8;
        if (!entry.contains("behavior")) read_.Fail(place, "a teleporter needs its behavior");
        teleporter.behavior = read_.Text(entry.at("behavior"), place + "/behavior");
        teleporter.name = entry.contains("name") ? read_.Text(entry.at("name"), place + "/name") : "teleporter";
        teleporters_.push_back(teleporter);
    });
    ForEach(markers, "permanents",
            [&](const boost::json::object& entry, const std::string& place) { ReadPermanent(entry, place); });
    ForEach(markers, "boxes",
            [&](const boost::json::object& entry, const std::string& place) { ReadBox(entry, place); });
    ForEach(markers, "colliders",
            [&](const boost::json::object& entry, const std::string& place) { ReadCollider(entry, place); });
    if (const auto* single = markers.if_contains("singleplayer"))
        ReadSingleplayer(read_.Object(*single, "/map/markers/singleplayer"));
}

// Calls `visit` with each entry of an optional list and the place to report for it, for example
// /map/markers/waypoints/0. Entries that are not maps fail before the visit, so visitors can rely
// on getting an object.
template <class Visit>
void MapBaker::ForEach(const boost::json::object& markers, std::string_view key, Visit visit) {
    const auto* list = markers.if_contains(key);
    if (list == nullptr) return;
    const std::string base = "/map/markers/" + std::string(key);
    const auto& items = read_.List(*list, base);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string place = base + "/" + std::to_string(i);
        visit(read_.Object(items[i], place), place);
    }
}

// Builds a shape with its size multiplied by `scale`. A missing Type gives None, so callers that
// need a real shape must check the result. Box extents are half sizes and scale per axis: extents
// (1, 2) under scale (2, 3) become (2, 6).
kit::Shape2D MapBaker::Shape(const Json& value, const std::string& place, std::array<double, 2> scale) {
    const auto& shape = read_.Object(value, place);
    read_.Only(shape, place, {"Type", "Radius", "Extents", "Offset"});
    kit::Shape2D result;
    const std::string type = shape.contains("Type") ? read_.Text(shape.at("Type"), place + "/Type") : "None";
    if (type == "Circle") {
        if (!shape.contains("Radius")) read_.Fail(place, "a circle needs its Radius");
        const double radius = read_.Number(shape.at("Radius"), place + "/Radius");
        // A circle cannot stretch along one axis. Radius 0.5 becomes 1 under scale (2, 2) but
        // stays 0.5 under (2, 3).
        result = kit::Shape2D::Circle(Fixed(scale[0] == scale[1] ? radius * scale[0] : radius));
    } else if (type == "Box") {
        if (!shape.contains("Extents")) read_.Fail(place, "a box needs its Extents");
        const auto extents = read_.Numbers<2>(shape.at("Extents"), place + "/Extents");
        result = kit::Shape2D::Box({Fixed(extents[0] * scale[0]), Fixed(extents[1] * scale[1])});
    } else if (type != "None") {
        read_.Fail(place + "/Type", "expected Circle, Box or None");
    }
    // The offset is set last because the assignments above replace the whole shape.
    if (const auto* offset = shape.if_contains("Offset")) {
        const auto p = read_.Numbers<2>(*offset, place + "/Offset");
        result.Offset = {Fixed(p[0]), Fixed(p[1])};
    }
    return result;
}

// Gives the corners of a shape in the plane of the map, or an empty list for a shape that is
// neither box nor circle. The sizes are read back from fixed point, so the outline follows the
// rounded shape. `rotation` is in radians.
std::vector<Point2> MapBaker::Outline(const kit::Shape2D& shape, Point2 at, double rotation) {
    std::vector<Point2> local;
    const Point2 offset{shape.Offset.X.AsDouble(), shape.Offset.Y.AsDouble()};
    if (shape.Type == kit::ShapeType::Box) {
        const double x = shape.Extents.X.AsDouble();
        const double y = shape.Extents.Y.AsDouble();
        local = {{-x, -y}, {x, -y}, {x, y}, {-x, y}};
    } else if (shape.Type == kit::ShapeType::Circle) {
        // A polygon around the circle: its edges lie outside the circle, so no link grazes it.
        const double r = shape.Radius.AsDouble() / std::cos(std::numbers::pi / 12);
        // The 12 corners lie 30 degrees apart, and dividing by cos(15 degrees) puts the middle of
        // each edge at the circle's radius: radius 1 gives corners at about 1.035. The corner
        // count and both angles have to change together.
        for (int k = 0; k < 12; ++k)
            local.push_back({r * std::cos(k * std::numbers::pi / 6), r * std::sin(k * std::numbers::pi / 6)});
    }
    std::vector<Point2> outline;
    for (const auto& p : local) {
        // The offset belongs to the shape's own frame, so it is added before the turn. With no
        // offset, corner (1, 2) of a box at (5, 0) turned by a quarter circle goes to (-2, 1) and
        // lands at (3, 1).
        const Point2 q{p.x + offset.x, p.y + offset.y};
        outline.push_back({at.x + q.x * std::cos(rotation) - q.y * std::sin(rotation),
                           at.y + q.x * std::sin(rotation) + q.y * std::cos(rotation)});
    }
    return outline;
}

// Reads one permanent, stores it in `markers_` and, when it is solid, adds its outline to
// `blockers_`. Position and scale are kept in local variables because the outline and the scale
// check need them in floating point.
void MapBaker::ReadPermanent(const boost::json::object& entry, const std::string& place) {
    read_.Only(entry, place,
               {"cell", "at", "yaw", "components", "isTrigger", "mass", "material", "view", "layer", "simCollider",
                "scale", "supportedModes", "blocksSight"});
    sim::MapExtraData::Permanent permanent;
    const Point2 at = Position(entry, place);
    permanent.worldPosition = Fixed(at);
    permanent.rotation = Rotation(Yaw(entry, place));
    permanent.components = Links(entry, "components", place);
    if (const auto* trigger = entry.if_contains("isTrigger"))
        permanent.isTrigger = read_.Flag(*trigger, place + "/isTrigger");
    // The mass is set to one first, so an entry without a mass does not depend on the type's own
    // default.
    permanent.mass = kit::FP::One;
    if (const auto* mass = entry.if_contains("mass")) permanent.mass = Fixed(read_.Number(*mass, place + "/mass"));
    if (const auto* material = entry.if_contains("material"))
        permanent.material = read_.Text(*material, place + "/material");
    permanent.viewName =
        entry.contains("view") ? read_.Text(entry.at("view"), place + "/view") : std::string(ViewCatalog::EmptyView);
    // The spawned object lies on its view's layer; without a view, on the marker's own layer.
    if (const auto* layer = entry.if_contains("layer"))
        permanent.collisionLayer = static_cast<std::int32_t>(read_.Number(*layer, place + "/layer"));
    // With a catalog at hand the view's layer replaces an authored one; without a catalog the
    // authored layer stands even if a view is named.
    if (entry.contains("view") && views_ != nullptr) permanent.collisionLayer = views_->Layer(*permanent.viewName);
    // A scale is one number or [x, z]; a circle keeps its authored radius under a scale that is not uniform, which
    // is an error of the map that the bake reports without stopping.
    std::array<double, 2> scale{1, 1};
    if (const auto* scaled = entry.if_contains("scale"))
        scale = scaled->is_array() ? read_.Numbers<2>(*scaled, place + "/scale")
                                   : std::array<double, 2>{read_.Number(*scaled, place + "/scale"),
                                                           read_.Number(*scaled, place + "/scale")};
    if (const auto* collider = entry.if_contains("simCollider")) {
        permanent.collider = Shape(*collider, place + "/simCollider", scale);
        // Shape has already left the radius unscaled in this case. The entry is still baked; the
        // error goes to the log, and without a log it passes unreported.
        if (permanent.collider.Type == kit::ShapeType::Circle && scale[0] != scale[1] && log_ != nullptr)
            log_->errors.push_back(document_.File() + ":" + std::to_string(document_.LineOf(place)) + ": " + place +
                                   ": Circle colliders don't support nonuniform scaling");
    }
    for (const auto& link : Links(entry, "supportedModes", place)) permanent.supportedModes.push_back({link.Guid});
    markers_.permanents.push_back(std::move(permanent));
    // `permanent` has been moved from, so the rest reads the stored copy. The reference holds only
    // until the list grows again.
    const auto& added = markers_.permanents.back();
    // Solid permanents stand in the bots' way like walls do.
    const bool solid = !added.isTrigger &&
                       (!entry.contains("blocksSight") || read_.Flag(entry.at("blocksSight"), place + "/blocksSight"));
    // A permanent blocks unless it is a trigger or sets blocksSight to false; leaving the key out
    // counts as true.
    if (solid) blockers_.push_back(Outline(added.collider, at, added.rotation.AsDouble()));
}

// Reads the physics material of a collider or box, a map of two numbers, unlike the text that a
// permanent has under the same key. Fields left out keep the defaults of PhysicsMaterial.
kit::PhysicsMaterial MapBaker::Material(const boost::json::object& entry, const std::string& place) {
    kit::PhysicsMaterial material;
    const auto* value = entry.if_contains("material");
    if (value == nullptr) return material;
    const auto& fields = read_.Object(*value, place + "/material");
    read_.Only(fields, place + "/material", {"Restitution", "Friction"});
    if (const auto* restitution = fields.if_contains("Restitution"))
        material.Restitution = Fixed(read_.Number(*restitution, place + "/material/Restitution"));
    if (const auto* friction = fields.if_contains("Friction"))
        material.Friction = Fixed(read_.Number(*friction, place + "/material/Friction"));
    return material;
}

// Makes the data object of a collider under an authored GUID and records it in `bakedData_` with
// its place. `T` selects the kind, but both kinds share that one list, so a GUID must be unique
// across them: one collider cannot use the same GUID for bakedData and clientBakedData.
template <class T>
std::shared_ptr<T> MapBaker::BakedData(const std::string& guid, const std::string& collider, const std::string& place,
                                       std::string_view key) {
    const std::string at = place + "/" + std::string(key);
    if (!sim::IsValidGuid(guid)) read_.Fail(at, "invalid GUID \"" + guid + "\"");
    // The stored place lets the message name the earlier collider as well as the new one.
    for (const auto& [made, madeAt] : bakedData_) {
        if (made->Guid() != guid) continue;
        std::string reason = "\"" + guid + "\" already names the collider at ";
        reason += madeAt;
        read_.Fail(at, reason);
    }
    auto data = std::make_shared<T>(guid, map_->Name() + ": " + collider);
    bakedData_.emplace_back(data, place);
    return data;
}

// Reads one static collider into `others_`. The name has to be read before the baked data, whose
// own name is built from it.
void MapBaker::ReadCollider(const boost::json::object& entry, const std::string& place) {
    read_.Only(entry, place,
               {"cell", "at", "yaw", "name", "shape", "asset", "trigger", "layer", "material", "bakedData",
                "clientBakedData"});
    PlannedCollider planned;
    auto& collider = planned.collider;
    const Point2 at = Position(entry, place);
    collider.Name = entry.contains("name") ? read_.Text(entry.at("name"), place + "/name") : "collider";
    if (const auto* asset = entry.if_contains("asset")) planned.settings.Asset = read_.Text(*asset, place + "/asset");
    if (const auto* baked = entry.if_contains("bakedData"))
        planned.settings.bakedData = BakedData<sim::StaticColliderBakedData>(read_.Text(*baked, place + "/bakedData"),
                                                                             collider.Name, place, "bakedData");
    if (const auto* baked = entry.if_contains("clientBakedData"))
        planned.settings.clientBakedData = BakedData<sim::ClientStaticColliderBakedData>(
            read_.Text(*baked, place + "/clientBakedData"), collider.Name, place, "clientBakedData");
    if (!entry.contains("shape")) read_.Fail(place, "a collider needs its shape");
    collider.Collider.Shape = Shape(entry.at("shape"), place + "/shape");
    // Shape accepts None, which a permanent may have; a collider of its own would be pointless
    // without a form, so it is refused here.
    if (collider.Collider.Shape.Type == kit::ShapeType::None) read_.Fail(place + "/shape", "a collider needs a shape");
    collider.Collider.Position = Fixed(at);
    collider.Collider.Rotation = Rotation(Yaw(entry, place));
    if (const auto* trigger = entry.if_contains("trigger"))
        planned.settings.Trigger = read_.Flag(*trigger, place + "/trigger");
    if (const auto* layer = entry.if_contains("layer"))
        collider.Collider.Layer = static_cast<std::int32_t>(read_.Number(*layer, place + "/layer"));
    planned.settings.PhysicsMaterial = Material(entry, place);
    // Only a collider that is not a trigger gets an outline; a trigger's stays empty. The angle
    // comes from the stored fixed-point rotation, which keeps outline and collider aligned.
    if (!planned.settings.Trigger)
        planned.outline = Outline(collider.Collider.Shape, at, collider.Collider.Rotation.AsDouble());
    others_.push_back(std::move(planned));
}

// Stores a three-dimensional box as authored; nothing is projected to the ground at this point.
// Position, rotation and center default to zeros, whereas the size is required, since a zero size
// would leave a box without faces to collide with.
void MapBaker::ReadBox(const boost::json::object& entry, const std::string& place) {
    read_.Only(entry, place,
               {"position", "rotation", "center", "size", "name", "asset", "trigger", "layer", "material"});
    const auto vector = [&](std::string_view key) {
        const std::string at = place + "/" + std::string(key);
        return entry.contains(key) ? read_.Numbers<3>(entry.at(key), at) : std::array<double, 3>{};
    };
    if (!entry.contains("size")) read_.Fail(place, "a box needs its size");
    ProjectedBoxCollider box;
    box.position = vector("position");
    box.rotation = vector("rotation");
    box.center = vector("center");
    box.size = vector("size");
    box.name = entry.contains("name") ? read_.Text(entry.at("name"), place + "/name") : "box";
    if (const auto* asset = entry.if_contains("asset")) box.Settings.Asset = read_.Text(*asset, place + "/asset");
    if (const auto* trigger = entry.if_contains("trigger"))
        box.Settings.Trigger = read_.Flag(*trigger, place + "/trigger");
    if (const auto* layer = entry.if_contains("layer"))
        box.layer = static_cast<std::int32_t>(read_.Number(*layer, place + "/layer"));
    box.Settings.PhysicsMaterial = Material(entry, place);
    markers_.projectedBoxes.push_back(std::move(box));
    // Pushed together with the box, so that the same index finds the authored place of a box when
    // a later step has to report it.
    boxPlaces_.push_back(place);
}

// Reads the player's spawn and the bots. Both are optional here; SingleplayerBaker later refuses
// bots without a player spawn.
void MapBaker::ReadSingleplayer(const boost::json::object& single) {
    const std::string base = "/map/markers/singleplayer";
    read_.Only(single, base, {"spawn", "bots"});
    if (const auto* spawn = single.if_contains("spawn")) {
        const auto& entry = read_.Object(*spawn, base + "/spawn");
        read_.Only(entry, base + "/spawn", {"cell", "at", "yaw"});
        // This assigns the same single spawn that a playerSpawn tile sets, so whichever is read
        // last counts.
        playerSpawn_ = {Position(entry, base + "/spawn"), Yaw(entry, base + "/spawn")};
    }
    ForEach(single, "bots", [&](const boost::json::object& entry, const std::string& place) {
        read_.Only(entry, place, {"cell", "at", "yaw", "team", "body", "mind", "behaviors"});
        SingleplayerBot bot;
        bot.position = Fixed(Position(entry, place));
        bot.rotation = Rotation(Yaw(entry, place));
        const std::string team = entry.contains("team") ? read_.Text(entry.at("team"), place + "/team") : "Foe";
        // This check must precede the choice below, which would turn any text other than Friend
        // into Foe.
        if (team != "Friend" && team != "Foe") read_.Fail(place + "/team", "expected Friend or Foe");
        bot.team = team == "Friend" ? sim::Alignment_Union_Singleplayer_Team::Friend
                                    : sim::Alignment_Union_Singleplayer_Team::Foe;
        if (const auto* body = entry.if_contains("body")) bot.body.Guid = read_.Text(*body, place + "/body");
        if (const auto* mind = entry.if_contains("mind")) bot.mind.Guid = read_.Text(*mind, place + "/mind");
        bot.behaviors = Links(entry, "behaviors", place);
        markers_.singleplayerBots.push_back(std::move(bot));
    });
}

} // namespace bake
