#pragma once

#include <cstdint>
#include <string>

namespace kit {

class AssetRegistry;

/// The base of every data asset: a GUID that names it across builds and peers, and the numeric id that the
/// registry gives it when it is added. Frame state never holds an asset, only its id.
class Asset {
public:
    Asset() = default;
    explicit Asset(std::string guid, std::string name = {}) : guid_(std::move(guid)), name_(std::move(name)) {}
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    /// 0 until a registry has taken the asset, then its index in that registry plus one.
    [[nodiscard]] std::int32_t Id() const { return id_; }
    [[nodiscard]] const std::string& Guid() const { return guid_; }
    [[nodiscard]] const std::string& Name() const { return name_; }
    /// The unqualified name of the asset's class, for log lines ("Health", "Deathmatch").
    [[nodiscard]] std::string ClassName() const;

private:
    friend class AssetRegistry;
    std::string guid_;
    std::string name_;
    std::int32_t id_ = 0;
    /// The asset's class as a small number, fixed when a registry takes it; -1 before.
    std::int32_t classIndex_ = -1;
};

} // namespace kit
