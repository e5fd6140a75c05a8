#pragma once

#include "sim/state/alignment.h"
#include "sim/state/entity_ref.h"

#include <boost/container/flat_set.hpp>

#include <deque>
#include <utility>
#include <vector>

namespace sim {

struct Mind;

/// Orders typed references by slot and version, for the model's maps and sets.
struct RefLess {
    template <class R>
    bool operator()(const R& a, const R& b) const {
        return a._index != b._index ? a._index < b._index : a._version < b._version;
    }
};

/// A sorted set of references that keeps its storage when cleared: the model is rebuilt every tick.
template <class R>
using RefSet = boost::container::flat_set<R, RefLess>;

/// Who hides in which brush and which hiding characters a viewer can still see. Not frame state: it is rebuilt
/// from the current frame every simulated tick (re-simulated ones too), so readers see the last simulated tick.
class Visibility {
public:
    using Brush = EntityRefBehavior_HideCharacters;

    /// Who is where, whoever looks. Its lists are kept by slot, with their room, so that rebuilding them every
    /// tick allocates nothing once each list has held its most.
    class ObjectiveView {
    public:
        ObjectiveView();
        /// The characters in a brush this tick; empty for a brush that is gone.
        [[nodiscard]] const std::vector<EntityRefCharacter>& CharactersInBrush(Brush brush) const;
        /// The brushes a character is in this tick; empty for a character that is gone.
        [[nodiscard]] const std::vector<Brush>& BrushesCharacterIsIn(EntityRefCharacter character) const;
        [[nodiscard]] bool IsActivelyRevealed(EntityRefCharacter character) const {
            return activelyRevealedCharacters_.contains(character);
        }
        [[nodiscard]] const RefSet<EntityRefCharacter>& ActivelyRevealedCharacters() const {
            return activelyRevealedCharacters_;
        }
        /// Rebuilds the lists from the brush states and the characters of `Frame::Current`.
        void Refresh();

    private:
        template <class R, class Item>
        struct Slot {
            R owner;
            std::vector<Item> items;
        };
        std::vector<Slot<Brush, EntityRefCharacter>> brushes_;
        std::vector<Slot<EntityRefCharacter, Brush>> characters_;
        RefSet<EntityRefCharacter> activelyRevealedCharacters_;
    };

    /// What one side sees.
    class SubjectiveView {
    public:
        [[nodiscard]] bool IsRevealed(Brush brush) const { return revealedBrushes_.contains(brush); }
        [[nodiscard]] bool IsHidingButVisible(EntityRefCharacter character) const {
            return visibleCharacters_.contains(character);
        }
        /// Brushes holding a friend of the viewer or a character who cannot hide are revealed, with everyone in
        /// them.
        void Refresh(const Alignment& viewer, const ObjectiveView& objective);
        SubjectiveView();

    private:
        RefSet<Brush> revealedBrushes_;
        RefSet<EntityRefCharacter> visibleCharacters_;
    };

    /// The model of the session being simulated (that of `Frame::Current`); a process-wide one outside a session.
    static Visibility& Instance();

    /// The objective view, then every subjective view with its alignment.
    void Refresh();
    /// The view of the first stored side friendly to the viewer's (none for a null viewer); a new view, refreshed
    /// at once, when no stored side is. Equal alignments always share a view, so the list stays bounded by the
    /// sides that ask.
    SubjectiveView& ViewFor(const Mind* viewer);
    [[nodiscard]] bool IsRevealed(Brush brush, const Mind* viewer) { return ViewFor(viewer).IsRevealed(brush); }
    [[nodiscard]] bool IsHidingButVisible(EntityRefCharacter character, const Mind* viewer) {
        return ViewFor(viewer).IsHidingButVisible(character);
    }
    [[nodiscard]] bool IsActivelyRevealed(EntityRefCharacter character) const {
        return objectiveView_.IsActivelyRevealed(character);
    }
    [[nodiscard]] std::size_t SubjectiveViewCount() const { return subjectiveViews_.size(); }

private:
    ObjectiveView objectiveView_;
    std::deque<std::pair<Alignment, SubjectiveView>> subjectiveViews_;
};

} // namespace sim
