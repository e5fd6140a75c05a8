/*
 * Names an asset by its dynamic type, so a call through a base reference still gives the derived
 * class.
 */
#include "platform/kit/assets/asset.h"

#include "platform/kit/type_name.h"

namespace kit {

std::string Asset::ClassName() const {
    return TypeName(typeid(*this));
}

} // namespace kit
