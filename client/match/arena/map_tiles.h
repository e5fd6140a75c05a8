#pragma once

#include "platform/engine/scene/component.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include <array>
#include <functional>
#include <string>

namespace engine {
class Object;
}

namespace client {

/// The name of the object under which an arena's tiles are made, one child per grid cell.
inline constexpr const char* GeneratedTilesName = "Generated";

/// The handle on one generated tile. A tile is 2 x 2 units with its root at a corner of its grid cell, so turning
/// the root by quarter turns about that corner would move the tile out of its cell; the handle turns it and moves
/// it back. Tile kinds that read their own layout character override `AsciiOverride` and `Initialize`.
class TileHandle : public engine::Component {
public:
    /// The authored scale of the tile; the offsets below grow with it.
    glm::vec3 scale{1.0f};
    /// Where the tile root moves for 0, 1, 2 and 3 quarter turns, for a tile of scale 1.
    static constexpr std::array<glm::vec3, 4> rotationOffsets{glm::vec3{0, 0, 0}, glm::vec3{0, 0, 2},
                                                              glm::vec3{2, 0, 2}, glm::vec3{2, 0, 0}};
    BOOST_DESCRIBE_CLASS(TileHandle, (), (scale), (), ())

    /// The layout character this tile stands for in place of its own; 0 for none.
    [[nodiscard]] virtual char16_t AsciiOverride() const { return 0; }
    /// Called once the tile is made for the layout character `ascii`.
    virtual void Initialize(char16_t ascii) { static_cast<void>(ascii); }

    /// The child of "Generated" that holds this handle (its own object or an ancestor); the top of the hierarchy
    /// when no ancestor is named "Generated".
    [[nodiscard]] engine::Object& GetTileRoot() const;
    /// Quarter turns 0..3 of the handle's world yaw, rounded to the nearest with halves to even.
    [[nodiscard]] int GetRotation() const;
    /// Undoes the turn: the root moves back by the offset of its rotation and loses its world rotation.
    void ClearRotation();
    /// Turns the root by `quarterTurns` (0..3) about the vertical axis, keeping its pitch and roll, and moves it by
    /// that turn's offset, so that the tile stays in its cell. Throws std::out_of_range outside 0..3.
    void SetRotation(int quarterTurns);

    /// The quarter turns that a yaw in degrees rounds to (halves to even), 0..3.
    [[nodiscard]] static int QuarterTurns(float yawDegrees);

private:
    [[nodiscard]] glm::vec3 Offset(int quarterTurns) const { return rotationOffsets.at(quarterTurns) * scale; }
};

/// Copies of one view laid side by side over a tile or a footprint, each `viewDimensions` in size (stretched a
/// little so that whole copies cover the area exactly), optionally turned about at random.
class ViewTiler : public engine::Component {
public:
    std::string view; ///< The view template's file.
    glm::vec2 viewDimensions{2.0f};
    bool randomizeRotation = false;
    BOOST_DESCRIBE_CLASS(ViewTiler, (), (view, viewDimensions, randomizeRotation), (), ())

    /// Makes one copy of a view under a parent; returns it, or null when the view cannot be made.
    using MakeCopy = std::function<engine::Object*(const std::string& view, engine::Object& parent)>;
    /// A number from 0 to 1 that stays the same for a copy's place, for turns that look random but never change.
    using Noise = std::function<float(int column, int row)>;

    /// Covers `size` (x and z, in the object's units), centred on this object, with copies of `view` made by
    /// `make` under this object: with `randomizeRotation`, each square copy gets a quarter turn and each other
    /// copy a half turn or none, as `noise` of its place says. Returns how many copies were made.
    int Tile(glm::vec2 size, const MakeCopy& make, const Noise& noise) const;
};

} // namespace client
