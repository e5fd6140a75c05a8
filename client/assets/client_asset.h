#pragma once

#include "client/assets/asset_db.h"
#include "client/assets/bot_names.h"
#include "client/assets/hero_client_data.h"
#include "client/assets/static_collider_baked_data_asset.h"

/// The lookup that client code uses to go from a simulation asset, its link or its asset reference to the client
/// container that wraps it, typed by the kind of asset: a hero gives its `CharacterDataAsset`, an ability its
/// `AbilityDataAsset`. Kinds without a container of their own give the container base.
namespace client {

template <class Sim>
struct ContainerOf {
    using type = AssetBase;
};
#define CLIENT_CONTAINER_OF(Sim, Container)                                                                            \
    template <>                                                                                                        \
    struct ContainerOf<Sim> {                                                                                          \
        using type = Container;                                                                                        \
    };
CLIENT_CONTAINER_OF(sim::CharacterData, CharacterDataAsset)
CLIENT_CONTAINER_OF(sim::AbilityData, AbilityDataAsset)
CLIENT_CONTAINER_OF(sim::CharacterInput, CharacterInputAsset)
CLIENT_CONTAINER_OF(sim::AbilityGraphState, AbilityGraphStateAsset)
CLIENT_CONTAINER_OF(sim::TeamData, TeamDataAsset)
CLIENT_CONTAINER_OF(sim::ExtraConstants, ExtraConstantsAsset)
CLIENT_CONTAINER_OF(sim::CollectibleData, CollectibleDataAsset)
CLIENT_CONTAINER_OF(sim::AbilityEffectData, AbilityEffectDataAsset)
CLIENT_CONTAINER_OF(sim::SpawnObject, SpawnObjectAsset)
CLIENT_CONTAINER_OF(kit::Map, MapAsset)
CLIENT_CONTAINER_OF(sim::TrainingAIMind, TrainingAIMindAsset)
CLIENT_CONTAINER_OF(sim::StandAndShootBot, StandAndShootBotAsset)
CLIENT_CONTAINER_OF(sim::RegularFireBot, RegularFireBotAsset)
CLIENT_CONTAINER_OF(sim::StaticColliderBakedData, StaticColliderBakedDataAsset)
#undef CLIENT_CONTAINER_OF

/// The container of the asset (by its id); null for none, an unloaded database or a container of another type.
template <class Sim>
[[nodiscard]] typename ContainerOf<Sim>::type* ClientAsset(const Sim* asset) {
    return AssetDB::ClientData<typename ContainerOf<Sim>::type>(asset);
}
/// The container of the asset that the link names, by its GUID; null for an empty or unknown link.
template <class Sim>
[[nodiscard]] typename ContainerOf<Sim>::type* ClientAsset(const sim::Link<Sim>& link) {
    return AssetDB::ClientData<typename ContainerOf<Sim>::type>(link);
}
/// The container of the asset that the reference names, by its id; null for the reference 0.
template <class Sim>
[[nodiscard]] typename ContainerOf<Sim>::type* ClientAsset(sim::AssetRef<Sim> ref) {
    return AssetDB::ClientData<typename ContainerOf<Sim>::type>(ref);
}

} // namespace client
