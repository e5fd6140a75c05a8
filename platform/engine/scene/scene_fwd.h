#pragma once

/// The scene's types for headers that name them only by pointer or reference.
namespace engine {
class Component;
class Object;
class World;
} // namespace engine
