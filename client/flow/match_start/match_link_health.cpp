/*
 * Condenses repeated looks at the relay link and the session into one health record. Observe
 * compares each look with state kept from earlier ones, so its times must come from one clock that
 * does not run back. The current watch is a plain static pointer that owns nothing.
 */
#include "client/flow/match_start/match_link_health.h"

#include "platform/kit/relay/relay_client.h"
#include "platform/kit/session/session.h"

namespace client {

namespace {

const MatchLinkWatch*& CurrentWatch() {
    static const MatchLinkWatch* current = nullptr;
    return current;
}

} // namespace

MatchLinkWatch::~MatchLinkWatch() {
    // A watch that another has replaced leaves its successor current.
    if (CurrentWatch() == this) CurrentWatch() = nullptr;
}

void MatchLinkWatch::MakeCurrent() {
    CurrentWatch() = this;
}

const MatchLinkWatch* MatchLinkWatch::Current() {
    return CurrentWatch();
}

void MatchLinkWatch::Observe(const kit::RelayClient& relay, const kit::Session* session, double nowSeconds) {
    if (const auto roundTrip = relay.RoundTrip()) health_.roundTripMs = *roundTrip / 1000;
    // The relay's count only grows (and wraps at 16 bits): each growth is how many inputs came too late since.
    const std::uint16_t late = relay.LateInputs();
    if (late != lateSeen_) {
        // The cast keeps the growth right across a wrap: from 65534 to 3 gives 5.
        lateGrowth_.emplace_back(nowSeconds, static_cast<std::uint16_t>(late - lateSeen_));
        lateSeen_ = late;
    }
    while (!lateGrowth_.empty() && lateGrowth_.front().first < nowSeconds - LateWindowSeconds) lateGrowth_.pop_front();
    int recent = 0;
    for (const auto& [at, grown] : lateGrowth_) recent += grown;
    health_.inputsLate = recent >= LateInputsInWindow;
    if (session && session->InputLeadShort()) {
        if (shortSince_ < 0) shortSince_ = nowSeconds;
        // Renewed on each look while the lead stays short: short from 10.0 to 11.0, the player is
        // told from 10.5 until about 12.0.
        if (nowSeconds - shortSince_ >= ShortLeadSeconds) toldAt_ = nowSeconds;
    } else {
        shortSince_ = -1;
    }
    health_.beyondReach = nowSeconds - toldAt_ <= ShortLeadHoldSeconds;
}

} // namespace client
