#pragma once

#include "platform/engine/data/field_table.h"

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

    template <class T>
    static const ComponentType& Of();

private:
    ComponentType() = default;

    std::string name_;
    const FieldTable* fields_ = nullptr;
    std::function<std::unique_ptr<Component>()> create_;
    std::function<bool(const Component&)> isInstance_;
    std::function<void*(Component&)> address_;
    std::map<std::string, ComponentType::Operation, std::less<>> operations_;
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

} // namespace engine
