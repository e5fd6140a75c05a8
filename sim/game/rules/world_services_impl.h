/*
 * Finds the closest living, non-friendly character in one pass over the frame's characters,
 * shrinking the search radius to the distance of each accepted candidate.
 */
#pragma once

#include "platform/kit/fp_math.h"
#include "sim/state/frame.h"

namespace sim::World {

template <class Filter>
sim::Character* NearestEnemy(sim::Character* me, std::optional<kit::FP> maxDistance, Filter&& accept) {
    Frame* f = Frame::Current;
    if (me == nullptr || f == nullptr) return nullptr;
    sim::Character* best = nullptr;
    std::optional<kit::FP> bestDistance = maxDistance;
    auto characters = f->GetAllCharacters();
    while (characters.Next()) {
        sim::Character* other = characters.Current;
        if (other == me || other->Fields.Mind == me->Fields.Mind || !IsAlive(other)) continue;
        if (MindsAreFriendly(me->Fields.Mind, other->Fields.Mind)) continue;
        const kit::FP d = kit::FPMath::Distance(other->Transform2D.Position, me->Transform2D.Position);
        // The comparison is strict: a candidate exactly at maxDistance is out, and of two at equal
        // distance the first walked wins. The filter runs only for candidates that beat the
        // current best.
        if (bestDistance && !(d < *bestDistance)) continue;
        if (!accept(other)) continue;
        best = other;
        bestDistance = d;
    }
    return best;
}

} // namespace sim::World
