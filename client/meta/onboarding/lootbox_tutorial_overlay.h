#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/widgets/text.h"

#include <boost/describe.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace client::UI {

/// The lootbox tutorial after the player's second match: first it points at where a box is collected, then,
/// once the player holds one, at the lobby's box button; it completes when the opened box's rewards show.
/// Its pointers mirror the texts and visibility of the lobby's own widgets. The onboarding director
/// activates it; nothing happens before the backend is ready.
class LootboxTutorialOverlay : public engine::Component {
public:
    enum class TutorialState : std::int32_t { None = 0, CollectLootbox = 1, OpenLootbox = 2, Complete = 3 };
    /// A source and the destination that mirrors it.
    template <class T>
    struct Mapping {
        engine::Handle<T> src;
        engine::Handle<T> dst;
    };
    using TextMapping = Mapping<engine::Text>;
    using ViewObjectMapping = Mapping<engine::Object>;

    std::vector<engine::Handle<engine::Object>> enableOnCollectLootbox;
    std::vector<engine::Handle<engine::Object>> enableOnOpenLootbox;
    std::string smallLootboxItem; ///< The box item's guid.
    engine::Handle<engine::Text> lootboxCounter;
    std::vector<TextMapping> copyText;
    std::vector<ViewObjectMapping> copyActive;
    BOOST_DESCRIBE_CLASS(LootboxTutorialOverlay, (),
                         (enableOnCollectLootbox, enableOnOpenLootbox, smallLootboxItem, lootboxCounter, copyText,
                          copyActive),
                         (), ())

    void UpdateTutorialState(TutorialState state);
    TutorialState CurrentState() const { return currentState_; }
    bool CollectedLootbox() const { return collectedLootbox_; }
    static std::string StateName(TutorialState state);

protected:
    void Update() override;

private:
    bool HasLootbox() const;
    TutorialState currentState_ = TutorialState::None;
    bool collectedLootbox_ = false;
};

BOOST_DESCRIBE_STRUCT(LootboxTutorialOverlay::TextMapping, (), (src, dst))
BOOST_DESCRIBE_STRUCT(LootboxTutorialOverlay::ViewObjectMapping, (), (src, dst))

} // namespace client::UI
