#pragma once

#include "platform/kit/fields/field_context.h"
#include "platform/kit/fields/field_table.h"
#include "sim/state/asset_ref.h"

#include <optional>
#include <string>
#include <string_view>

/// The simulation's assets are read and written through the kit's field tables: the loader, the bake and the
/// client's overrides all take one non-template path. This adds what only the simulation has: the links between
/// assets by GUID. A fault in content is a `kit::FieldError`.
namespace sim {

using kit::ContentForm;
using kit::Field;
using kit::FieldKind;
using kit::FieldsOf;
using kit::FieldTable;
using kit::FieldType;
using kit::FieldTypeOf;
using kit::LocateField;
using kit::ReadContext;
using kit::VisitLinks;
using kit::WriteContext;

/// The field type of a link: the GUID of an asset of a class that the link accepts, or null.
FieldType MakeLinkType(std::function<std::optional<std::string>*(void*)> guid,
                       std::function<bool(const kit::Asset&)> accepts);

} // namespace sim

namespace kit {

template <class X>
struct FieldTypeMaker<sim::Link<X>> {
    static FieldType Make() {
        return sim::MakeLinkType([](void* v) { return &static_cast<sim::Link<X>*>(v)->Guid; },
                                 [](const Asset& asset) { return dynamic_cast<const X*>(&asset) != nullptr; });
    }
};

} // namespace kit
