#pragma once

#include "platform/kit/assets/asset.h"

#include <boost/json.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kit {
class FieldTable;
}
namespace engine {
using FieldTable = kit::FieldTable;
}

namespace client {

/// The client container of one simulation asset: what only the client needs (view templates, display texts,
/// icons, client rules) beside the simulation asset that every peer runs. One instance serves every screen and
/// match of the run.
class AssetBase {
public:
    explicit AssetBase(std::shared_ptr<kit::Asset> settings) : settings_(std::move(settings)) {}
    virtual ~AssetBase() = default;
    AssetBase(const AssetBase&) = delete;
    AssetBase& operator=(const AssetBase&) = delete;

    /// The wrapped simulation asset, with its GUID and id.
    [[nodiscard]] kit::Asset& AssetObject() const { return *settings_; }
    /// The authored object's name.
    [[nodiscard]] const std::string& Name() const { return settings_->Name(); }
    /// The client data as baked, for containers that keep more than their own fields.
    [[nodiscard]] const boost::json::object& ClientJson() const { return client_; }

    /// Reads the container's own fields from its baked client data; keys that name no field are left alone, so
    /// that authored extras do not stop the loading. Throws kit::FieldError for a field of the wrong form.
    virtual void ReadClientData(const boost::json::object& client);
    /// Sets the client field at `path` (names and list indexes) from text, for remote overrides; logs a warning
    /// and answers false when the path names no field or the text does not fit it.
    virtual bool SetClientField(const std::vector<std::string>& path, const std::string& value);
    /// The database has loaded every container.
    virtual void Loaded() {}
    /// The database is being disposed.
    virtual void Disposed() {}

protected:
    /// The container's own field table and the object it reads, for containers with a field list.
    [[nodiscard]] virtual std::pair<const engine::FieldTable*, void*> ClientFields() { return {nullptr, nullptr}; }

    boost::json::object client_;

private:
    std::shared_ptr<kit::Asset> settings_;
};

/// The simulation asset of a container as its own class.
template <class T>
class AssetOf : public AssetBase {
public:
    using AssetBase::AssetBase;
    [[nodiscard]] T& Settings() const { return dynamic_cast<T&>(AssetObject()); }
};

} // namespace client
