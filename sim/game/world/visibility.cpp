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
    return a.hasValue == b.hasValue && std::memcmp(&a.state, &b.state, sizeof a.state) == 0;
}

} // namespace

void Visibility::ObjectiveView::Refresh() {
    activelyRevealedCharacters_.clear();
    for (auto& entry : charactersInBrush_) entry.second.clear();
    for (auto& entry : brushesCharacterIsIn_) entry.second.clear();
    Frame& f = *Frame::Current;
    auto brushes = f.GetAllBehavior_HideCharacters();
    while (brushes.Next()) {
        Behavior_HideCharacters* brush = brushes.Current;
        auto& list = CharactersInBrush(brush->GetRef());
        const int count = std::min<int>(brush->Fields.collidingCharactersCount, 16);
        for (int i = 0; i < count; ++i)
            if (f.CharacterExists(brush->Fields.collidingCharacters[i]))
                list.push_back(brush->Fields.collidingCharacters[i]);
    }
    for (auto& [brush, characters] : charactersInBrush_)
        for (const EntityRefCharacter& character : characters) BrushesCharacterIsIn(character).push_back(brush);
    auto characters = f.GetAllCharacters();
    while (characters.Next()) {
        sim::Character* c = characters.Current;
        if (CharacterOps::IsAlive(c) && Entity::FindState<Behavior_ThisCharacterCantHide>(&c->_entity) != nullptr)
            activelyRevealedCharacters_.insert(c->GetRef());
    }
}

void Visibility::SubjectiveView::Refresh(const Alignment& viewer, ObjectiveView& objective) {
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
    static Visibility outsideSession;
    return outsideSession;
}

void Visibility::Refresh() {
    objectiveView_.Refresh();
    for (auto& [alignment, view] : subjectiveViews_) view.Refresh(alignment, objectiveView_);
}

Visibility::SubjectiveView& Visibility::ViewFor(const Mind* viewer) {
    const Alignment alignment = MindAccess::AlignmentOf(viewer);
    for (auto& [stored, view] : subjectiveViews_)
        if (SameAlignment(stored, alignment)) return view;
    for (auto& [stored, view] : subjectiveViews_)
        if (MindAccess::IsFriendly(stored, alignment)) return view;
    subjectiveViews_.emplace_back(alignment, SubjectiveView{});
    SubjectiveView& view = subjectiveViews_.back().second;
    view.Refresh(alignment, objectiveView_);
    return view;
}

VisibilitySystem::VisibilitySystem() : model_(std::make_unique<Visibility>()) {}
VisibilitySystem::~VisibilitySystem() = default;

void VisibilitySystem::Update() {
    model_->Refresh();
}

} // namespace sim
