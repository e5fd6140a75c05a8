#pragma once

namespace engine {

class Object;

/// Deep-copies `original` with its children and components under `parent` (null: a root of the active
/// scene). Component fields are copied through their field tables; references to objects and components
/// inside the copied tree point to the copies, references outside it stay. Components are filled before
/// any of their hooks run; classes without a field list are copied default-made.
Object& Instantiate(const Object& original, Object* parent = nullptr);

} // namespace engine
