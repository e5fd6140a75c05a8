/*
 * Builds the field type of a link from two callbacks. `guid` finds the optional GUID inside an
 * untyped link object, and writing, reading and copying all go through it, so the class of the
 * link never matters here.
 */
#include "sim/content/field_table.h"

namespace sim {

FieldType MakeLinkType(std::function<std::optional<std::string>*(void*)> guid,
                       std::function<bool(const kit::Asset&)> accepts) {
    FieldType type;
    type.name = "link";
    type.kind = FieldKind::Reference;
    type.accepts = std::move(accepts);
    type.write = [guid](const void* v, const WriteContext&) {
        const auto& value = *guid(const_cast<void*>(v));
        return value ? boost::json::value(*value) : boost::json::value(nullptr);
    };
    type.read = [guid](void* v, const boost::json::value& json, kit::ReadContext& context) {
        auto& value = *guid(v);
        if (json.is_null()) {
            value.reset();
            return;
        }
        // An empty text is refused, which leaves null as the one way to write "no link". Whether
        // the asset exists is not checked here.
        if (!json.is_string() || json.get_string().empty())
            context.Fail("expected the GUID of an asset, got " + kit::fields::Describe(json));
        value = std::string(json.get_string());
    };
    type.copy = [guid](void* to, const void* from, const kit::CopyContext&) {
        *guid(to) = *guid(const_cast<void*>(from));
    };
    // Moved last, because the lambdas above each take their own copy of `guid`.
    type.guid = std::move(guid);
    return type;
}

} // namespace sim
