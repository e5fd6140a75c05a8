/*
 * Describes the renderer's enums and structs to Boost.Describe, so that generic code can walk
 * their members and enumerators by name. The descriptions stand in the same namespace as the
 * types, because Boost.Describe finds them by argument-dependent lookup.
 */
#pragma once

#include "platform/engine/gpu/camera.h"
#include "platform/engine/gpu/material.h"
#include "platform/engine/gpu/particle_system.h"
#include "platform/engine/gpu/renderer.h"
#include "platform/engine/gpu/toon_shader_manager.h"

#include <boost/describe.hpp>

// Field lists of the renderer's plain values, so that scene components can hold them and data can set them.
namespace engine {

// These lists are kept by hand: a member or enumerator that is not named here stays invisible to
// code that walks the description. The empty second argument of the struct lists says that no base
// classes are described.
BOOST_DESCRIBE_ENUM(Shading, Toon, Unlit, Spawn)
BOOST_DESCRIBE_ENUM(MaterialInputKind, Float, Colour)
BOOST_DESCRIBE_STRUCT(MaterialInput, (), (name, kind, value))
BOOST_DESCRIBE_STRUCT(MaterialInputs, (), (entries))
BOOST_DESCRIBE_ENUM(Projection, Perspective, Orthographic)
BOOST_DESCRIBE_ENUM(ParticleBlend, Alpha, Additive)
BOOST_DESCRIBE_STRUCT(Material, (),
                      (shading, colour, outlineWidth, outlineColour, transparent, doubleSided, rim, inputs))
BOOST_DESCRIBE_STRUCT(DrawProperties, (), (tint, alpha, flash, flashColour, inputs))
BOOST_DESCRIBE_STRUCT(ToonShaderManager, (),
                      (materials, enableOutline, perspectiveOutlineWidth, orthographicOutlineWidth,
                       perspectiveOutlineZOffset, perspectiveDiffuseZOffset, orthographicOutlineZOffset,
                       orthographicDiffuseZOffset, outlineColor, diffuseModifier, enableTransparency,
                       diffuseTransparency, outlineTransparency))
BOOST_DESCRIBE_STRUCT(ParticleSettings, (),
                      (lifetimeMin, lifetimeMax, velocityMin, velocityMax, acceleration, drag, sizeStart, sizeEnd,
                       colourStart, colourEnd, capacity))

} // namespace engine
