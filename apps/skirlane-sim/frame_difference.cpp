/*
 * Finds where two frames first part by comparing their memory. FirstDifference goes through the
 * globals, then the slots of the entity kinds, then the serialized join data of the players, and
 * returns at the first mismatch. A difference in the globals therefore hides later ones in the
 * entities.
 */
#include "apps/skirlane-sim/frame_difference.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace skirlane_sim {

namespace {

struct GlobalField {
    const char* name;
    std::size_t offset;
};

// Name and offset come from the same token, so a reported name cannot drift from the bytes it
// stands for.
#define SKIRLANE_GLOBAL(field)                                                                                         \
    GlobalField {                                                                                                      \
        #field, offsetof(sim::globals_, field)                                                                         \
    }

/// The globals in block order. Whatever lies between them (padding) is compared as part of the field before.
const std::vector<GlobalField>& GlobalFields() {
    // The order must follow the struct's layout: GlobalDifference ends a field where the next
    // entry begins, and an entry out of order would make that unsigned length wrap around.
    static const std::vector<GlobalField> fields = {
        SKIRLANE_GLOBAL(input),
        SKIRLANE_GLOBAL(PhysicsSettings),
        SKIRLANE_GLOBAL(RngSession),
        SKIRLANE_GLOBAL(Map),
        SKIRLANE_GLOBAL(Systems),
        SKIRLANE_GLOBAL(DeltaTime),
        SKIRLANE_GLOBAL(EnableInput),
        SKIRLANE_GLOBAL(CollisionsInPreviousFrame),
        SKIRLANE_GLOBAL(CollisionsInPreviousFrameCount),
        SKIRLANE_GLOBAL(GameRules),
        SKIRLANE_GLOBAL(Players),
        SKIRLANE_GLOBAL(Rand),
        SKIRLANE_GLOBAL(statics),
    };
    return fields;
}

#undef SKIRLANE_GLOBAL

std::optional<std::string> GlobalDifference(const sim::globals_& a, const sim::globals_& b) {
    const auto* x = reinterpret_cast<const unsigned char*>(&a);
    const auto* y = reinterpret_cast<const unsigned char*>(&b);
    const auto& fields = GlobalFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // With offsets 0, 16 and 40, the second field covers bytes 16 to 39; the last one runs to
        // the end of the struct.
        const std::size_t end = i + 1 < fields.size() ? fields[i + 1].offset : sizeof(sim::globals_);
        if (std::memcmp(x + fields[i].offset, y + fields[i].offset, end - fields[i].offset) != 0)
            return std::string("globals.") + fields[i].name;
    }
    // Covers bytes ahead of the first listed field, which have no name to report. If that field
    // sits at offset 0, the length is zero and memcmp reports equality.
    if (std::memcmp(x, y, fields.front().offset) != 0) return std::string("globals");
    return std::nullopt;
}

template <class Kind>
std::optional<std::string> KindDifference(sim::entities_& a, sim::entities_& b, const char* name) {
    // Byte for byte, padding included: the frame's blocks are copied and checksummed as bytes, so peers must agree
    // on every one of them.
    const auto* x = reinterpret_cast<const unsigned char*>(a.Slots<Kind>());
    const auto* y = reinterpret_cast<const unsigned char*>(b.Slots<Kind>());
    // The loop runs over the whole capacity and does not ask whether a slot is in use, so bytes
    // left behind in a free slot count as a difference too.
    for (int i = 0; i < Kind::MAX_COUNT; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) * sizeof(Kind);
        if (std::memcmp(x + at, y + at, sizeof(Kind)) != 0) return std::string(name) + " " + std::to_string(i);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> FirstDifference(const sim::Frame& a, const sim::Frame& b) {
    if (auto global = GlobalDifference(*a.Global(), *b.Global())) return global;
    sim::entities_& x = *a.Entities();
    sim::entities_& y = *b.Entities();
// The parameters match what SIM_ENTITY_KINDS passes; only Kind is used, as both type and printed
// name. The `return` inside the macro leaves FirstDifference itself, so the order of that list
// decides which kind is reported.
#define SKIRLANE_KIND_DIFFERENCE(Kind, id, capacity, bytes, members)                                                   \
    if (auto found = KindDifference<sim::Kind>(x, y, #Kind)) return found;
    SIM_ENTITY_KINDS(SKIRLANE_KIND_DIFFERENCE)
#undef SKIRLANE_KIND_DIFFERENCE
    if (a.SerializeRuntimePlayers() != b.SerializeRuntimePlayers()) return std::string("join data");
    return std::nullopt;
}

} // namespace skirlane_sim
