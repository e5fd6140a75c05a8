#pragma once

#include "platform/engine/data/field_table.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

class Component;

/// What the engine knows of one component class at run time: its name (the class name without namespaces),
/// its field table, how to make one, and its named operations: the public member functions without arguments
/// in its field list. Made once per class, on first use.
class ComponentType {
public:
    using Operation = std::function<void(Component&)>;

    const std::string& Name() const { return name_; }
    const FieldTable& Fields() const { return *fields_; }
    /// A new default-made component; throws `std::logic_error` for classes that need arguments.
    std::unique_ptr<Component> Create() const;
    /// Whether `component` is of this class or derives from it.
    bool IsInstance(const Component& component) const { return isInstance_(component); }
    /// The address of `component`'s fields as this class sees them; `component` must be an instance.
    void* Address(Component& component) const { return address_(component); }
    /// The operation of that name, or null.
    const Operation* FindOperation(std::string_view name) const;
    /// `component`, which must be of this very class, as a T, or null when it is not one. The answer for a T is
    /// worked out once per class and kept, since every instance of a class lies out alike.
    template <class T>
    T* Cast(Component& component) const;

    template <class T>
    static const ComponentType& Of();

private:
    ComponentType() = default;

    /// The kept answers of `Cast`: one per target class, numbered on first use; past the last, casts are not kept.
    static constexpr std::size_t CastSlots = 256;
    static std::size_t NewCastSlot();
    template <class T>
    static std::size_t CastSlot() {
        static const std::size_t slot = NewCastSlot();
        return slot;
    }

    std::string name_;
    const FieldTable* fields_ = nullptr;
    std::function<std::unique_ptr<Component>()> create_;
    std::function<bool(const Component&)> isInstance_;
    std::function<void*(Component&)> address_;
    std::map<std::string, ComponentType::Operation, std::less<>> operations_;
    /// By cast slot: 0 not yet known, 1 not an instance, else 2 + 4 x the byte offset of the target in the class.
    std::unique_ptr<std::atomic<std::int32_t>[]> casts_ = std::make_unique<std::atomic<std::int32_t>[]>(CastSlots);
};

/// The component classes that data may name. Each class is registered once at start-up.
class ComponentTypes {
public:
    /// Registers T under its name; two classes with one name are an error.
    template <class T>
    static const ComponentType& Register() {
        const ComponentType& type = ComponentType::Of<T>();
        Add(type);
        return type;
    }
    static void Add(const ComponentType& type);
    static const ComponentType* Find(std::string_view name);
};

template <class T>
const ComponentType& ComponentType::Of() {
    static const ComponentType type = [] {
        ComponentType made;
        made.name_ = kit::TypeName(typeid(T));
        made.fields_ = &FieldsOf<T>();
        if constexpr (std::is_default_constructible_v<T>) made.create_ = [] { return std::make_unique<T>(); };
        made.isInstance_ = [](const Component& component) { return dynamic_cast<const T*>(&component) != nullptr; };
        made.address_ = [](Component& component) { return static_cast<void*>(static_cast<T*>(&component)); };
        if constexpr (boost::describe::has_describe_members<T>::value) {
            using Functions =
                boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_inherited |
                                                         boost::describe::mod_function>;
            boost::mp11::mp_for_each<Functions>([&](auto function) {
                if constexpr (std::is_invocable_v<decltype(function.pointer), T&>) {
                    made.operations_[function.name] = [pointer = function.pointer](Component& component) {
                        (static_cast<T&>(component).*pointer)();
                    };
                }
            });
        }
        return made;
    }();
    return type;
}

template <class T>
T* ComponentType::Cast(Component& component) const {
    const std::size_t slot = CastSlot<T>();
    if (slot >= CastSlots) return dynamic_cast<T*>(&component);
    auto* const base = reinterpret_cast<char*>(&component);
    std::atomic<std::int32_t>& known = casts_[slot];
    const std::int32_t code = known.load(std::memory_order_relaxed);
    if (code == 1) return nullptr;
    if (code != 0) return reinterpret_cast<T*>(base + (code - 2) / 4);
    T* cast = dynamic_cast<T*>(&component);
    if (cast == nullptr) {
        known.store(1, std::memory_order_relaxed);
        return nullptr;
    }
    const std::ptrdiff_t offset = reinterpret_cast<char*>(cast) - base;
    if (offset > -(1 << 28) && offset < (1 << 28))
        known.store(static_cast<std::int32_t>(2 + offset * 4), std::memory_order_relaxed);
    return cast;
}

} // namespace engine
