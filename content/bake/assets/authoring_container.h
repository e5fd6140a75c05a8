#pragma once

#include "platform/kit/assets/asset.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace bake {

/// A view template as a container names it: the template's name and the engine layer of its root object.
struct ViewTemplate {
    std::string name;
    int layer = 0;
};

/// Finds the view template that the container's client field `key` names; none when the field is absent or null.
using ViewLookup = std::function<std::optional<ViewTemplate>(std::string_view key)>;

/// The authoring side of a client container: the view templates it names, and the hook that copies what they mean
/// (view names, layers) into the wrapped simulation asset right before the asset is saved, so that a match never
/// needs the client to know them.
class AuthoringContainer {
public:
    virtual ~AuthoringContainer() = default;
    AuthoringContainer(const AuthoringContainer&) = delete;
    AuthoringContainer& operator=(const AuthoringContainer&) = delete;

    /// The wrapped simulation asset.
    [[nodiscard]] kit::Asset& AssetObject() const { return *settings_; }
    /// Reads the container's view fields.
    virtual void ReadViews(const ViewLookup& views) = 0;
    /// Writes what the views mean into the wrapped asset.
    virtual void OnBeforeSerialize() = 0;

protected:
    explicit AuthoringContainer(std::shared_ptr<kit::Asset> settings) : settings_(std::move(settings)) {}

private:
    std::shared_ptr<kit::Asset> settings_;
};

/// The container of the asset's class, or none for a class whose container copies nothing before saving.
[[nodiscard]] std::unique_ptr<AuthoringContainer> MakeAuthoringContainer(const std::shared_ptr<kit::Asset>& asset);

} // namespace bake
