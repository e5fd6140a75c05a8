#include "sim/content/content_validation.h"

#include "platform/kit/fields/field_context.h"
#include "sim/content/baked_content.h"
#include "sim/game/asset_validation.h"

namespace sim {

namespace {

/// The GUID that a refusal names ("Class 'guid': field problem"), when it is one of the content's assets.
std::string RefusedGuid(const BakedContent& content, std::string_view message) {
    const auto open = message.find(" '");
    if (open == std::string_view::npos) return {};
    const auto close = message.find("': ", open + 2);
    if (close == std::string_view::npos) return {};
    std::string guid(message.substr(open + 2, close - open - 2));
    return content.Find(guid) != nullptr ? guid : std::string();
}

} // namespace

void ValidateContent(const BakedContent& content, const std::string& file) {
    try {
        ValidateAssets(content.Registry());
    } catch (const std::invalid_argument& error) {
        const std::string guid = RefusedGuid(content, error.what());
        throw kit::FieldError(file, guid.empty() ? std::string() : "/" + guid, error.what());
    }
}

} // namespace sim
