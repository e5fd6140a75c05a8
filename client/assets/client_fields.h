#pragma once

#include "platform/engine/data/field_table.h"

#include <boost/json.hpp>

#include <string>

namespace client {

/// Reads the members of `client` that name fields of T into `container`, through T's field list; other members
/// are left for whoever reads them. Throws kit::FieldError naming the container and the field for a value of
/// the wrong form.
template <class T>
void ReadKnownFields(T& container, const boost::json::object& client, const std::string& name) {
    engine::ReadContext context("client data of " + name);
    for (const auto& field : engine::FieldsOf<T>().fields) {
        const auto* value = client.if_contains(field.name);
        if (value == nullptr) continue;
        engine::ReadContext::Step step(context, field.name);
        field.type->read(field.access(&container), *value, context);
    }
}

} // namespace client
