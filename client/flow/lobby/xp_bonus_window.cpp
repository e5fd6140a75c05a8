/*
 * Works out whether the daily bonus runs and serves the answer to the match rewards.
 * Status::Current takes the remote definition, Config::Parse reads it and Status::At places a
 * moment against it. InstallBonusWindowSource registers BonusWindowNow, which reads the time from
 * the world that BonusClock points to, so a reading needs a living holder.
 */
#include "client/flow/lobby/xp_bonus_window.h"

#include "client/backend/remote_config_store.h"
#include "client/modes/rules/match_rewards.h"
#include "platform/engine/world.h"
#include "platform/kit/fields/time_span_field.h"

#include <boost/json.hpp>

#include <stdexcept>
#include <vector>

namespace client {

namespace {

/// A time span in whole seconds; the fraction of a second is dropped.
std::chrono::seconds ParseTimeSpan(std::string_view text) {
    const auto ticks = kit::ParseTimeSpanTicks(text);
    if (!ticks) throw std::invalid_argument("Not a time span: " + std::string(text));
    return std::chrono::seconds(*ticks / kit::TimeSpanTicksPerSecond);
}

} // namespace

XPBonusWindow::Config XPBonusWindow::Config::Parse(std::string_view text) {
    boost::system::error_code error;
    const boost::json::value parsed = boost::json::parse(text, error);
    if (error || !parsed.is_object()) throw std::invalid_argument("The bonus window is not a JSON object");
    const auto& object = parsed.as_object();
    Config config;
    try {
        config.dailyStartTimeUtc = ParseTimeSpan(object.at("dailyStartTimeUtc").as_string());
        config.duration = ParseTimeSpan(object.at("duration").as_string());
        config.xpMultiplier = static_cast<float>(object.at("xpMultiplier").to_number<double>());
        config.showInLobby = object.at("showInLobby").as_bool();
    } catch (const std::exception& fault) {
        // Missing keys, wrong types and bad time spans throw different exceptions; turning them
        // all into invalid_argument lets BonusWindowNow catch one type.
        throw std::invalid_argument(std::string("The bonus window is malformed: ") + fault.what());
    }
    return config;
}

// With a start of 18:00 and a duration of 2 hours, 17:59 gives NotActive until 18:00, 18:00 itself
// is Active until 20:00, and 20:00 is already NotActive until 18:00 the next day.
XPBonusWindow::Status XPBonusWindow::Status::At(TimePoint time, const std::optional<Config>& config) {
    if (!config) return {NotActive{}};
    const auto day = std::chrono::floor<std::chrono::days>(time);
    const TimePoint start = day + config->dailyStartTimeUtc;
    if (time < start) return {NotActive{start}};
    if (time < start + config->duration) return {Active{start + config->duration, config->xpMultiplier}};
    return {NotActive{start + std::chrono::days(1)}};
}

namespace {

/// The world whose clock the match rewards read the window by.
engine::World*& BonusClock() {
    static engine::World* world = nullptr;
    return world;
}

BonusWindowReading BonusWindowNow() {
    const engine::World* world = BonusClock();
    // No clock, no remote configuration and a malformed definition all end without a bonus instead
    // of an exception reaching the match rewards.
    if (!world) return {};
    try {
        const XPBonusWindow::Status status = XPBonusWindow::Status::Current(world->UtcNow());
        return {status.IsActive(), status.Multiplier()};
    } catch (const std::invalid_argument&) {
        return {};
    }
}

/// Lends its world's clock to the match rewards while it lives.
class BonusWindowClock final : public engine::Component {
protected:
    void OnCreate() override { BonusClock() = &GetWorld(); }
    void OnDestroy() override {
        // Clears the pointer only if it is still this world's, so a world destroyed late does not
        // take away the clock of one created after it.
        if (BonusClock() == &GetWorld()) BonusClock() = nullptr;
    }
};

} // namespace

void InstallBonusWindowSource(engine::Object& holder) {
    holder.AddComponent<BonusWindowClock>();
    SetBonusWindowSource(BonusWindowNow);
}

XPBonusWindow::Status XPBonusWindow::Status::Current(TimePoint utcNow) {
    if (!RemoteConfigStore::InstanceInitialized()) return {Unknown{}};
    const auto& text = RemoteConfigStore::Instance()->GetData()->xpBonusWindow;
    // A configuration without the key means there is no bonus, which is NotActive without a start;
    // Unknown is kept for having no configuration yet. A malformed text throws out of here.
    if (!text) return At(utcNow, std::nullopt);
    return At(utcNow, Config::Parse(*text));
}

} // namespace client
