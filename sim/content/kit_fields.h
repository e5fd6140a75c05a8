#pragma once

#include "platform/kit/assets/map.h"
#include "platform/kit/physics/body.h"
#include "platform/kit/physics/static_collider_index.h"

#include <boost/describe.hpp>

/// Field lists of the kit's types that simulation content holds: the baked map with its static colliders, the
/// baked polygons and the physics material. The kit itself stays free of the field machinery.
namespace kit {

BOOST_DESCRIBE_STRUCT(PhysicsMaterial, (), (Restitution, Friction, LinearDrag, AngularDrag))
BOOST_DESCRIBE_STRUCT(StaticCollider2D, (), (Shape, Position, Rotation, Layer, IsTrigger, Material))
BOOST_DESCRIBE_STRUCT(Map::StaticCollider, (), (Name, AssetGuid, Collider))
BOOST_DESCRIBE_STRUCT(Map, (), (StaticColliders, UserAssetGuid))
BOOST_DESCRIBE_STRUCT(ConvexPolygon2D, (), (Vertices, Normals))
BOOST_DESCRIBE_STRUCT(PolygonAsset, (), (Polygon))

} // namespace kit
