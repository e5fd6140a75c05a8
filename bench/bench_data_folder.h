#pragma once

#include "server/backend/limits.h"
#include "tests/kit/temp_folder.h"

#include <fstream>

/// What the server's benchmarks share: a data folder of their own, and bounds that let one machine sign in many.
namespace benchdata {

/// A fresh data folder with a catalogue of one item, removed with everything in it when it goes.
class DataFolder : public kittest::TempFolder {
public:
    DataFolder() {
        std::ofstream(Path() / "catalogue.json")
            << R"({"items": ["coins"], "rewards": [], "lootboxes": [], "countdown": {"intervalMinutes": 240, "grants": []}})";
    }
};

/// Lifts the bounds on sign-ins and new accounts: hundreds of accounts sign in from this one address and
/// connection, past an honest address's bounds.
inline void LetOneAddressSignInMany(server::Limits& limits) {
    limits.loginsPerAddressPerMinute = 0;
    limits.loginsPerConnectionPerMinute = 0;
    limits.accountsPerAddressPerHour = 0;
}

} // namespace benchdata
