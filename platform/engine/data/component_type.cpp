/*
 * Keeps the process-wide table from class name to component type, with one mutex guarding both
 * adding and finding. The table stores bare pointers, so a registered type must live as long as
 * the table is used, as the static in `ComponentType::Of` does.
 */
#include "platform/engine/data/component_type.h"

#include "platform/engine/scene/component.h"

#include <mutex>
#include <stdexcept>

namespace engine {
namespace {

std::mutex registryMutex;
std::map<std::string, const ComponentType*, std::less<>>& Registry() {
    static std::map<std::string, const ComponentType*, std::less<>> registry;
    return registry;
}

} // namespace

std::unique_ptr<Component> ComponentType::Create() const {
    if (!create_) throw std::logic_error(name_ + " cannot be made without arguments");
    return create_();
}

std::size_t ComponentType::NewCastSlot() {
    static std::atomic<std::size_t> next{0};
    // Atomic because threads may number their first casts at once; numbers from `CastSlots` on are
    // still handed out, and `Cast` does not cache those.
    return next++;
}

const ComponentType::Operation* ComponentType::FindOperation(std::string_view name) const {
    auto found = operations_.find(name);
    return found == operations_.end() ? nullptr : &found->second;
}

void ComponentTypes::Add(const ComponentType& type) {
    std::scoped_lock lock(registryMutex);
    auto [place, added] = Registry().emplace(type.Name(), &type);
    // Adding the same type again changes nothing; a different type under a taken name throws.
    if (!added && place->second != &type) throw std::logic_error("Two component classes are named " + type.Name());
}

const ComponentType* ComponentTypes::Find(std::string_view name) {
    std::scoped_lock lock(registryMutex);
    auto found = Registry().find(name);
    return found == Registry().end() ? nullptr : found->second;
}

} // namespace engine
