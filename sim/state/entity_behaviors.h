#pragma once

#include "sim/state/behavior.h"
#include "sim/state/entity.h"
#include "sim/state/frame.h"

#include <cstring>
#include <string_view>
#include <type_traits>

/// The behaviour slots of characters and active objects: walking them by template class or GUID, and the
/// templated lookups of `Entity`.
namespace sim {

/// Walks an entity's slots in slot order, yielding those in use whose template passes `Filter`. It reads the slots
/// as it goes: a slot attached ahead of the walk is visited, one ended before the walk reaches it is not.
template <class Filter>
class BehaviorEnumerator {
public:
    BehaviorEnumerator(Entity* entity, Filter filter) : filter_(std::move(filter)) {
        if (entity == nullptr) return;
        const int size = Entity::BehaviorsSize(entity);
        if (size == 0) return;
        first_ = Entity::Behaviors(entity, 0);
        end_ = first_ + size;
    }

    class Iterator {
    public:
        Iterator(Behavior* at, Behavior* end, const Filter* filter) : at_(at), end_(end), filter_(filter) { Skip(); }
        Behavior* operator*() const { return at_; }
        Iterator& operator++() {
            ++at_;
            Skip();
            return *this;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }

    private:
        void Skip() {
            while (at_ != end_) {
                BehaviorTemplate* found = at_->Template();
                if (found != nullptr && (*filter_)(*found)) return;
                ++at_;
            }
        }
        Behavior* at_;
        Behavior* end_;
        const Filter* filter_;
    };

    [[nodiscard]] Iterator begin() const { return Iterator(first_, end_, &filter_); }
    [[nodiscard]] Iterator end() const { return Iterator(end_, end_, &filter_); }

private:
    Filter filter_;
    Behavior* first_ = nullptr;
    Behavior* end_ = nullptr;
};

/// The slots in use whose template is a T (its class or a subclass).
template <class T>
auto Components(Entity* entity) {
    return BehaviorEnumerator(entity, [](const BehaviorTemplate& t) {
        if constexpr (std::is_same_v<T, BehaviorTemplate>) {
            return true;
        } else {
            return t.template As<T>() != nullptr;
        }
    });
}
/// Every slot in use.
inline auto ActiveComponents(Entity* entity) {
    return Components<BehaviorTemplate>(entity);
}
/// The slots in use whose template has the GUID.
inline auto Components(Entity* entity, std::string_view guid) {
    return BehaviorEnumerator(entity, [guid](const BehaviorTemplate& t) { return t.Guid() == guid; });
}

template <class T>
Behavior* Entity::GetComponent(Entity* entity) {
    for (Behavior* slot : Components<T>(entity)) return slot;
    return nullptr;
}

template <class T, class State>
State* Entity::GetComponentState(Entity* entity, const char* guid) {
    for (Behavior* slot : Components<T>(entity)) {
        if (guid != nullptr && slot->Template()->Guid() != guid) continue;
        return Frame::Current != nullptr ? CastTo<State>(Frame::Current->GetEntity(slot->state)) : nullptr;
    }
    return nullptr;
}

template <class State>
State* Entity::FindState(Entity* entity) {
    if (entity == nullptr || Frame::Current == nullptr) return nullptr;
    const int size = BehaviorsSize(entity);
    for (int i = 0; i < size; ++i) {
        Behavior* slot = Behaviors(entity, i);
        if (!slot->active || slot->state._type != State::Type) continue;
        if (auto* state = CastTo<State>(Frame::Current->GetEntity(slot->state))) return state;
    }
    return nullptr;
}

template <class State>
State* Entity::AddComponentWithState(Entity* entity, BehaviorTemplate* template_, Behavior** slot,
                                     BehaviorIfAlreadyExists policy) {
    *slot = AddComponent(entity, template_, policy);
    if (*slot == nullptr || Frame::Current == nullptr) return nullptr;
    return CastTo<State>(Frame::Current->GetEntity((*slot)->state));
}

} // namespace sim
