/*
 * Data-only components for styled menu pieces, each pairing an enum of looks with one object
 * handle per look. The enum member records which look is meant, but nothing here switches the
 * objects, so assigning it at run time changes no visuals by itself. The Boost.Describe lists
 * expose the enumerators and members by name to code that walks them.
 */
#pragma once

#include "platform/engine/scene/component.h"

#include <boost/describe.hpp>

#include <cstdint>

namespace client::UI {

// Style variants of the menu layouts. Each variant is an object of its own and the variant in use is chosen
// when the menus are authored; the components only name them and carry no run-time behaviour.

class UICharacterIcon : public engine::Component {
public:
    enum class Type : std::uint8_t { Locked, Unlocked };
    // Repeats the enumerators by hand; one added to the enum but not here stays invisible to
    // described lookups.
    BOOST_DESCRIBE_NESTED_ENUM(Type, Locked, Unlocked)
    engine::Handle<engine::Object> locked;
    engine::Handle<engine::Object> unlocked;
    Type type = Type::Locked;
    // A new member has to be added to this list as well to be visible through Boost.Describe.
    BOOST_DESCRIBE_CLASS(UICharacterIcon, (), (locked, unlocked, type), (), ())
};

class UIContainer : public engine::Component {
public:
    // Values follow the order written: Hard is 0, Soft 1 and Gradient 2, so inserting one earlier
    // renumbers those after it.
    enum class ContainerType : std::uint8_t { Hard, Soft, Gradient };
    BOOST_DESCRIBE_NESTED_ENUM(ContainerType, Hard, Soft, Gradient)
    engine::Handle<engine::Object> hardContainer;
    engine::Handle<engine::Object> softContainer;
    engine::Handle<engine::Object> gradientContainer;
    ContainerType containerType = ContainerType::Hard;
    BOOST_DESCRIBE_CLASS(UIContainer, (), (hardContainer, softContainer, gradientContainer, containerType), (), ())
};

class UIIconSmall : public engine::Component {
public:
    enum class IconType : std::uint8_t { Emphasis, Gray, Green };
    BOOST_DESCRIBE_NESTED_ENUM(IconType, Emphasis, Gray, Green)
    engine::Handle<engine::Object> emphasis;
    engine::Handle<engine::Object> gray;
    engine::Handle<engine::Object> green;
    IconType iconType = IconType::Emphasis;
    BOOST_DESCRIBE_CLASS(UIIconSmall, (), (emphasis, gray, green, iconType), (), ())
};

class UIRectangle : public engine::Component {
public:
    enum class IconType : std::uint8_t { Emphasis, Gray, Green, Caution, Base };
    BOOST_DESCRIBE_NESTED_ENUM(IconType, Emphasis, Gray, Green, Caution, Base)
    engine::Handle<engine::Object> emphasis;
    engine::Handle<engine::Object> gray;
    engine::Handle<engine::Object> green;
    engine::Handle<engine::Object> caution;
    // Goes with the Base enumerator, though its name does not follow the pattern of the other
    // handles.
    engine::Handle<engine::Object> baseObj;
    IconType iconType = IconType::Emphasis;
    BOOST_DESCRIBE_CLASS(UIRectangle, (), (emphasis, gray, green, caution, baseObj, iconType), (), ())
};

class UIRoundButton : public engine::Component {
public:
    // A separate type from the enums of the same name in the other classes, with its own
    // numbering: Base is 3 here but 4 in UIRectangle, so raw values must not be carried across.
    enum class IconType : std::uint8_t { Emphasis, Gray, Green, Base };
    BOOST_DESCRIBE_NESTED_ENUM(IconType, Emphasis, Gray, Green, Base)
    engine::Handle<engine::Object> emphasis;
    engine::Handle<engine::Object> gray;
    engine::Handle<engine::Object> green;
    engine::Handle<engine::Object> baseObj;
    IconType iconType = IconType::Emphasis;
    BOOST_DESCRIBE_CLASS(UIRoundButton, (), (emphasis, gray, green, baseObj, iconType), (), ())
};

} // namespace client::UI
