/*
 * Computes which characters hidden in brushes each side can see. Every update first rebuilds the
 * objective view, a two-way index between brushes and the characters in them, and then one
 * subjective view per side from it. A side sees into the brushes that hold its friends or an
 * actively revealed character, and so sees everyone in them. Instance hands out the model owned by
 * the current frame's VisibilitySystem, and ViewFor picks the view for a given mind.
 */
#include "sim/game/world/visibility.h"

#include "sim/game/characters/character.h"
#include "sim/game/characters/mind_access.h"
#include "sim/state/entity_behaviors.h"
#include "sim/state/frame.h"
#include "sim/state/systems.h"

#include <algorithm>
#include <cstring>

namespace sim {

namespace {

bool SameAlignment(const Alignment& a, const Alignment& b) {
    // Alignments live in zeroed frame memory and are written whole, so their bytes are their value.
    return a.hasValue == b.hasValue &&
           std::memcmp(&a.state, &b.state, sizeof a.state) == 0; // NOLINT(bugprone-suspicious-memory-comparison)
}

} // namespace

// Slots are addressed by entity index, so both tables get their full size once. Reserving up front
// lets Refresh reuse the memory; only a character in more than eight brushes makes its list grow.
Visibility::ObjectiveView::ObjectiveView()
    : brushes_(Behavior_HideCharacters::MAX_COUNT), characters_(sim::Character::MAX_COUNT) {
    for (auto& slot : brushes_) slot.items.reserve(sim::Character::MAX_COUNT);
    for (auto& slot : characters_) slot.items.reserve(8);
    activelyRevealedCharacters_.reserve(sim::Character::MAX_COUNT);
}

// The index picks the slot and the owner comparison confirms it. A reference that does not equal
// the recorded owner gets the empty list, not the contents left by another brush at that index.
const std::vector<EntityRefCharacter>& Visibility::ObjectiveView::CharactersInBrush(Brush brush) const {
    static const std::vector<EntityRefCharacter> none;
    if (brush._index < 0 || static_cast<std::size_t>(brush._index) >= brushes_.size()) return none;
    const auto& slot = brushes_[static_cast<std::size_t>(brush._index)];
    return slot.owner == brush ? slot.items : none;
}

const std::vector<Visibility::Brush>&
Visibility::ObjectiveView::BrushesCharacterIsIn(EntityRefCharacter character) const {
    static const std::vector<Brush> none;
    if (character._index < 0 || static_cast<std::size_t>(character._index) >= characters_.size()) return none;
    const auto& slot = characters_[static_cast<std::size_t>(character._index)];
    return slot.owner == character ? slot.items : none;
}

// Clears both tables, records the characters, fills the brush lists and only then inverts them.
// The owners of the character slots must be set before the last step, which compares against them.
void Visibility::ObjectiveView::Refresh() {
    activelyRevealedCharacters_.clear();
    for (auto& slot : brushes_) {
        slot.owner = Brush{};
        slot.items.clear();
    }
    for (auto& slot : characters_) {
        slot.owner = EntityRefCharacter{};
        slot.items.clear();
    }
    Frame& f = *Frame::Current;
    auto characters = f.GetAllCharacters();
    while (characters.Next()) {
        sim::Character* c = characters.Current;
        characters_[static_cast<std::size_t>(c->GetRef()._index)].owner = c->GetRef();
        // A dead character reveals nothing, even while it still has the behaviour.
        if (CharacterOps::IsAlive(c) && Entity::FindState<Behavior_ThisCharacterCantHide>(&c->_entity) != nullptr)
            activelyRevealedCharacters_.insert(c->GetRef());
    }
    auto brushes = f.GetAllBehavior_HideCharacters();
    while (brushes.Next()) {
        Behavior_HideCharacters* brush = brushes.Current;
        auto& slot = brushes_[static_cast<std::size_t>(brush->GetRef()._index)];
        slot.owner = brush->GetRef();
        // At most 16 entries are read whatever the counter says: a count of 20 reads entries 0 to
        // 15.
        const int count = std::min<int>(brush->Fields.collidingCharactersCount, 16);
        for (int i = 0; i < count; ++i)
            if (f.CharacterExists(brush->Fields.collidingCharacters[i]))
                slot.items.push_back(brush->Fields.collidingCharacters[i]);
    }
    // Brush slots in slot order, as the brushes are walked.
    for (const auto& brush : brushes_)
        for (const EntityRefCharacter& character : brush.items) {
            auto& slot = characters_[static_cast<std::size_t>(character._index)];
            if (slot.owner == character) slot.items.push_back(brush.owner);
        }
}

Visibility::SubjectiveView::SubjectiveView() {
    revealedBrushes_.reserve(Behavior_HideCharacters::MAX_COUNT);
    visibleCharacters_.reserve(sim::Character::MAX_COUNT);
}

// The result lists only characters inside revealed brushes; one standing in the open is not in it.
// If friend A and enemy B share brush 1 while enemy C is alone in brush 2, B is visible and C is
// not, unless C is actively revealed, which opens brush 2 as well.
void Visibility::SubjectiveView::Refresh(const Alignment& viewer, const ObjectiveView& objective) {
    revealedBrushes_.clear();
    visibleCharacters_.clear();
    auto characters = Frame::Current->GetAllCharacters();
    while (characters.Next()) {
        sim::Character* c = characters.Current;
        if (!MindAccess::IsFriendly(viewer, MindAccess::AlignmentOf(c->Fields.Mind))) continue;
        for (const Brush& brush : objective.BrushesCharacterIsIn(c->GetRef())) revealedBrushes_.insert(brush);
    }
    for (const EntityRefCharacter& revealer : objective.ActivelyRevealedCharacters())
        for (const Brush& brush : objective.BrushesCharacterIsIn(revealer)) revealedBrushes_.insert(brush);
    for (const Brush& brush : revealedBrushes_)
        for (const EntityRefCharacter& character : objective.CharactersInBrush(brush))
            visibleCharacters_.insert(character);
}

Visibility& Visibility::Instance() {
    if (Frame::Current != nullptr)
        for (const auto& system : Frame::Current->Systems())
            if (auto* visibility = dynamic_cast<VisibilitySystem*>(system.get())) return visibility->Model();
    // Without a frame, or in one with no VisibilitySystem, all callers share this one instance.
    static Visibility outsideSession;
    return outsideSession;
}

void Visibility::Refresh() {
    // The objective view must come first, because the subjective views read it both in ViewFor and
    // in the loop below.
    objectiveView_.Refresh();
    // Every side that may ask has its view from its first tick on, so that no later tick makes one.
    auto minds = Frame::Current->GetAllMinds();
    while (minds.Next()) (void)ViewFor(minds.Current);
    for (auto& [alignment, view] : subjectiveViews_) view.Refresh(alignment, objectiveView_);
}

// An exact match is sought before a merely friendly one, so a side with its own view gets that
// one. Otherwise a friendly side's view is shared, and a new one is made only if neither exists.
Visibility::SubjectiveView& Visibility::ViewFor(const Mind* viewer) {
    const Alignment alignment = MindAccess::AlignmentOf(viewer);
    for (auto& [stored, view] : subjectiveViews_)
        if (SameAlignment(stored, alignment)) return view;
    for (auto& [stored, view] : subjectiveViews_)
        if (MindAccess::IsFriendly(stored, alignment)) return view;
    subjectiveViews_.emplace_back(alignment, SubjectiveView{});
    SubjectiveView& view = subjectiveViews_.back().second;
    // Filled at once, so that a side first asked about between two refreshes does not get empty
    // sets.
    view.Refresh(alignment, objectiveView_);
    return view;
}

VisibilitySystem::VisibilitySystem() : model_(std::make_unique<Visibility>()) {}
VisibilitySystem::~VisibilitySystem() = default;

void VisibilitySystem::Update() {
    model_->Refresh();
}

} // namespace sim
