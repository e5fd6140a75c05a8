#pragma once

#include "platform/kit/fields/field_table.h"
#include "sim/content/content_error.h"
#include "sim/state/asset_ref.h"

#include <optional>
#include <string>
#include <string_view>

/// The simulation's assets are read and written through the kit's field tables: the loader, the bake and the
/// client's overrides all take one non-template path. This adds what only the simulation has: its content errors
/// and the links between assets by GUID.
namespace sim {

using kit::ContentForm;
using kit::Field;
using kit::FieldKind;
using kit::FieldsOf;
using kit::FieldTable;
using kit::FieldType;
using kit::FieldTypeOf;
using kit::LocateField;
using kit::VisitLinks;
using kit::WriteContext;

/// A reading of simulation content; its faults are content errors.
class ReadContext : public kit::ReadContext {
public:
    /// A reading of `file` that starts at `place` ("" for the top, else "/assets/3").
    ReadContext(std::string file, ContentForm form, std::string place = {})
        : kit::ReadContext(std::move(file), form, std::move(place)) {}

    [[noreturn]] void Fail(std::string_view reason) const override {
        throw ContentError(File(), Place(), std::string(reason));
    }
};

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
