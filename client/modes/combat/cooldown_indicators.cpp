/*
 * Once a frame the row decides whether it may show at all, then matches its child objects to the
 * filled ability slots and passes each slot's icon and cooldown to the indicator inside that
 * child. The child list is taken once, and the icon and indicator lists are rebuilt only when the
 * set of active children changes. Those two lists run parallel to the slot numbers gathered each
 * frame, so position k means the same child in all of them. Round events only flip a flag, which
 * the next update reads.
 */
#include "client/modes/combat/cooldown_indicators.h"

#include "client/match/controls/touch_input.h"
#include "client/match/ui_skill.h"
#include "client/modes/rules/match_reads.h"
#include "platform/engine/world.h"
#include "platform/kit/log.h"
#include "sim/game/abilities/ability_data.h"
#include "sim/state/events.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace client {

CooldownIndicator::CeilFloat::CeilFloat(float fullPrecision, int decimalPlaces) {
    const float scale = std::pow(10.0f, static_cast<float>(decimalPlaces));
    // Rounds to the nearest step, not upward: 2.34 with one place becomes 23.4, then 23, then 2.3,
    // while 0.04 becomes 0. A value that is not finite counts as 0.
    friendlyPrecision = std::isfinite(fullPrecision) ? std::nearbyint(fullPrecision * scale) / scale : 0.0f;
}

std::string CooldownIndicator::CeilFloat::ToString() const {
    return fmt::format("{:.1f}s", friendlyPrecision);
}

void CooldownIndicator::SetCoolingDown(float remaining, float max) {
    if (auto* widget = text.Get()) widget->text = textValue.Get(CeilFloat(remaining, 1));
    // The ratio is the finished part: 3 seconds left of 12 give the animator 0.75, while the
    // radial fill below gets the remaining 0.25. A maximum of zero cannot be divided by and counts
    // as complete.
    const float ratio = max > 0 && std::isfinite(remaining / max) ? 1 - remaining / max : 1;
    if (auto* anim = animator.Get()) {
        anim->SetFloat("cooldown completion ratio", ratio);
        anim->SetBool("cooling down", true);
    }
    if (auto* radial = fill.Get()) {
        radial->fill = 1 - ratio;
        radial->GetObject().SetActive(true);
    }
}

void CooldownIndicator::SetOffCooldown() {
    if (auto* widget = text.Get()) widget->text.clear();
    if (auto* anim = animator.Get()) {
        anim->SetFloat("cooldown completion ratio", 1);
        anim->SetBool("cooling down", false);
    }
    if (auto* radial = fill.Get()) radial->GetObject().SetActive(false);
}

void CooldownIndicators::OnEnable() {
    roundEnd = false;
    roundEnded_ = sim::EventRoundEnded::OnRaised.Subscribe([this](const auto&) { SetRoundEnd(); });
    roundStarted_ = sim::EventRoundStarted::OnRaised.Subscribe([this](const auto&) { UnsetRoundEnd(); });
}

void CooldownIndicators::OnDisable() {
    // Both handlers capture this component, so the subscriptions are held only while it is
    // enabled; OnEnable takes them again and clears the flag.
    roundEnded_.Reset();
    roundStarted_.Reset();
}

void CooldownIndicators::Show() {
    for (const auto& spinner : cooldownSpinners)
        if (auto* s = spinner.Get()) s->GetObject().SetActive(true);
}

void CooldownIndicators::Hide() {
    for (const auto& spinner : cooldownSpinners)
        if (auto* s = spinner.Get()) s->GetObject().SetActive(false);
    // Before the first showing the slots are not sorted out yet: the whole row goes.
    if (!cachedChildren)
        for (engine::Object* child : GetObject().Children()) child->SetActive(false);
}

void CooldownIndicators::Update() {
    ModeHost* host = ModeHost::Get();
    if (host == nullptr || !host->HasLocalPlayer()) return;
    sim::Character* character = MatchReads::LocalCharacter();
    // The touch buttons show each ability with its cooldown already: a second row would only repeat them.
    const TouchInput* touch = TouchInput::Instance();
    const bool touchShown = touch != nullptr && touch->ControlsShown();
    if (character == nullptr || !MatchReads::IsAlive(character) || roundEnd || touchShown) {
        Hide();
        return;
    }
    Show();
    if (!cachedChildren) {
        // Engaged even when there are no children, so the scan runs once. From then on Hide
        // touches only the indicators, and the loop below decides which children are active.
        cachedChildren.emplace();
        for (engine::Object* child : GetObject().Children()) cachedChildren->emplace_back(child);
    }
    activeChildren.clear();
    std::vector<int> filledSlots;
    UISkill::GetAbilityIndices(filledSlots);
    std::vector<int> slots;
    for (std::size_t i = 0; i < cachedChildren->size(); ++i) {
        engine::Object* child = (*cachedChildren)[i].Get();
        if (child == nullptr) continue;
        // The index is used on the character's abilities further down, so children from index 4 on
        // stay hidden even if listed as filled.
        const bool filled =
            std::find(filledSlots.begin(), filledSlots.end(), static_cast<int>(i)) != filledSlots.end() && i < 4;
        child->SetActive(filled);
        if (!filled) continue;
        activeChildren.push_back(child);
        // With slots 0 and 2 filled this becomes {0, 2}, so k = 1 below reads ability 2.
        slots.push_back(static_cast<int>(i));
    }
    const bool changed = activeChildren != activeChildrenPrev;
    if (changed) {
        activeChildrenPrev = activeChildren;
        activeChildrenIcons.clear();
        cooldownSpinners.clear();
        for (engine::Object* child : activeChildren) {
            auto* indicator = child->GetComponentInChildren<CooldownIndicator>(true);
            // A child without an indicator still adds empty handles, which keeps the positions
            // aligned with the slots.
            activeChildrenIcons.emplace_back(indicator != nullptr ? indicator->m_skillIcon
                                                                  : engine::Handle<engine::ImageView>());
            cooldownSpinners.emplace_back(indicator);
        }
    }
    for (std::size_t k = 0; k < slots.size() && k < activeChildrenIcons.size(); ++k)
        if (auto* icon = activeChildrenIcons[k].Get()) {
            icon->source = host->AbilityIcon(character->Fields.Abilities[slots[k]]._template.Asset());
            // A slot whose picture is not known yet shows its ring only.
            icon->colour.w = icon->source.empty() ? 0.0f : 1.0f;
        }
    for (std::size_t k = 0; k < slots.size() && k < cooldownSpinners.size(); ++k) {
        CooldownIndicator* indicator = cooldownSpinners[k].Get();
        if (indicator == nullptr) continue;
        const auto& ability = character->Fields.Abilities[slots[k]];
        if (ability.CooldownRemainingInSeconds > kit::FP::Zero) {
            indicator->SetCoolingDown(ability.CooldownRemainingInSeconds.AsFloat(),
                                      ability.CooldownInitialValue.AsFloat());
        } else {
            indicator->SetOffCooldown();
        }
    }
}

} // namespace client
