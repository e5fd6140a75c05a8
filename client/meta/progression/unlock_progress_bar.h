#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/widgets/image_view.h"
#include "platform/engine/widgets/slider.h"
#include "platform/engine/widgets/text.h"

#include <boost/describe.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>

namespace client::UI {

/// How far the player is toward a hero: a bar filled to the items held out of those required, "have/need",
/// and a fill colour that changes once the hero is complete.
class UnlockProgressBar : public engine::Component {
public:
    engine::Handle<engine::Slider> unlockProgress;
    engine::Handle<engine::Text> unlockProgressText;
    engine::Handle<engine::ImageView> sliderFill;
    // Deep enough that the light count reads where the fill runs under it, as it does on the dark track.
    glm::vec4 colorIfIncomplete{0.85f, 0.42f, 0.05f, 1};
    glm::vec4 colorIfComplete{0.15f, 0.58f, 0.3f, 1};
    BOOST_DESCRIBE_CLASS(UnlockProgressBar, (),
                         (unlockProgress, unlockProgressText, sliderFill, colorIfIncomplete, colorIfComplete), (), ())

    /// Shows min(have, need) of `need`; every (have, need) pair is formatted once for all bars.
    void Set(std::int32_t have, std::int32_t need);
    /// A full bar in the complete colour that reads "Unlocked": for heroes the player already owns, whatever
    /// their count, so a starter hero and a collected one read alike.
    void ShowUnlocked();
    /// The text shown for a pair, shared by every bar.
    static const std::string& CountText(std::int32_t have, std::int32_t need);
};

/// The bar of the rewards screen: runs from the count before a grant to the count after it. The fill moves
/// smoothly while the text steps by whole items.
class AnimatedUnlockProgressBar : public UnlockProgressBar {
public:
    bool animating = false;
    std::int32_t fromValue = 0;
    std::int32_t toValue = 0;
    std::int32_t need = 0;
    float animationTotalTime = 0;
    float currentAnimationTime = 0;
    BOOST_DESCRIBE_CLASS(AnimatedUnlockProgressBar, (UnlockProgressBar),
                         (animating, fromValue, toValue, need, animationTotalTime, currentAnimationTime), (), ())

    /// Shows `beforeHave` at once and runs to `nowHave` over `animationTime` seconds, starting now.
    void Configure(std::int32_t beforeHave, std::int32_t nowHave, std::int32_t needed, float animationTime);
    /// One step of `deltaSeconds`; a zero length completes at once.
    void Advance(float deltaSeconds);

protected:
    void Update() override;
};

} // namespace client::UI
