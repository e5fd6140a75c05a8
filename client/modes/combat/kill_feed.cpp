/*
 * Turns character deaths into lines of an on-screen list and takes the lines away again by age and
 * by count. The manager subscribes to the death event some time after it is enabled; for a death
 * with a separate killer it spawns a view, moves it to the top and fills it through Configure.
 * From then on the entry times itself in its own Update, while the manager trims the bottom of the
 * list at each new kill.
 */
#include "client/modes/combat/kill_feed.h"

#include "client/modes/rules/match_reads.h"
#include "platform/engine/world.h"
#include "sim/game/characters/character_data.h"
#include "sim/state/events.h"

namespace client {
namespace {

std::string IconOf(const sim::CharacterData* hero) {
    ModeHost* host = ModeHost::Get();
    if (host == nullptr) return {};
    const auto look = host->Hero(hero);
    return look ? look->icon : std::string();
}

} // namespace

void KillFeedEntry::OnCreate() {
    spawnTime = static_cast<float>(GetWorld().Clock().time);
}

void KillFeedEntry::Configure(const std::string& killerSprite, const std::string& killer, const std::string& deadSprite,
                              const std::string& dead, float lifetime) {
    destroyAfter = lifetime;
    if (auto* image = killerImage.Get()) image->source = killerSprite;
    if (auto* image = deadImage.Get()) image->source = deadSprite;
    if (auto* text = killerName.Get()) text->text = killer;
    if (auto* text = deadName.Get()) text->text = dead;
}

bool KillFeedEntry::Contains(const std::string& name) const {
    return (killerName && killerName->text == name) || (deadName && deadName->text == name);
}

void KillFeedEntry::Update() {
    // Age counts from OnCreate, not from Configure, so a lifetime set by Configure includes the
    // time since creation.
    if (static_cast<float>(GetWorld().Clock().time) - spawnTime >= destroyAfter) GetWorld().Destroy(GetObject());
}

void KillFeedManager::OnEnable() {
    registration_ = Invoke(5, [this] { RegisterCallback(); });
}

void KillFeedManager::OnDisable() {
    // Undoes whichever stage was reached: the delayed call if it is still waiting, or the
    // subscription if it was made. Both lambdas capture `this`, so neither may fire after the
    // component is disabled.
    if (registration_) registration_->Cancel();
    registration_.reset();
    unregister_.Reset();
}

void KillFeedManager::RegisterCallback() {
    // Without rules there is no subscription and no second try until the component is enabled
    // again.
    if (MatchReads::RulesTemplate() == nullptr) return;
    unregister_ =
        sim::EventCharacterDied::OnRaised.Subscribe([this](const sim::EventCharacterDied& e) { CharacterDied(e); });
}

void KillFeedManager::CharacterDied(const sim::EventCharacterDied& e) {
    const sim::Mind* victim = MatchReads::MindOf(e.who().Fields.Mind);
    const sim::Mind* killer = MatchReads::MindOf(e.killer());
    // A death with no known killer, or one the victim caused, gives no line.
    if (victim == nullptr || killer == nullptr || killer == victim) return;
    engine::Object* parent = spawnHierarchy.Get();
    ModeHost* host = ModeHost::Get();
    if (parent == nullptr || host == nullptr) return;
    const std::string victimName = MatchReads::MindName(*victim);
    const std::string victimIcon = IconOf(e.who().Fields.Template.Asset());
    engine::Object* line = host->Instantiate(entryView, parent);
    KillFeedEntry* entry = line != nullptr ? line->GetComponentInChildren<KillFeedEntry>(true) : nullptr;
    if (entry == nullptr) return;
    // The new line must come first before the trim below, which destroys from index maxEntries on:
    // with maxEntries 5 and six children, index 5 goes, the oldest.
    line->SetSiblingIndex(0);
    entry->Configure(IconOf(killer->Fields._CharacterTemplate.Asset()), MatchReads::MindName(*killer), victimIcon,
                     victimName, destroyAfter);
    const auto children = parent->Children();
    // The lower bound of 1 keeps the new line even when maxEntries is zero or negative.
    for (std::size_t i = static_cast<std::size_t>(std::max(maxEntries, 1)); i < children.size(); ++i)
        GetWorld().Destroy(*children[i]);
}

} // namespace client
