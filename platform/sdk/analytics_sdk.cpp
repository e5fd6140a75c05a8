/*
 * Appends analytics records as JSON to a local event file and keeps the user's properties both in
 * memory and in a second file. The constructor reads the properties back; after that the public
 * methods take the mutex, and recording needs Initialise first. A property change goes to memory,
 * then as a record to the event file, then as the whole map to the property file. Record and the
 * helpers that use it take no lock themselves and count on the caller holding it.
 */
#include "platform/sdk/analytics_sdk.h"

#include "platform/kit/atomic_file.h"
#include "platform/kit/utf8.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <spdlog/spdlog.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace sdk {
namespace {

// NaN and infinity have no form in JSON, so they are refused before a property is changed.
void RequireFinite(const std::string& key, const PropertyValue& value) {
    if (const auto* number = std::get_if<double>(&value); number != nullptr && !std::isfinite(*number))
        throw std::invalid_argument("user property " + key + " is not a finite number");
}

void RequireKeys(const PropertyMap& properties) {
    for (const auto& entry : properties)
        if (entry.first.empty()) throw std::invalid_argument("an analytics property has an empty key");
}

// Call it only after IsNumber, as std::get throws for another type. Integers beyond 2^53 may be
// rounded.
double AsDouble(const PropertyValue& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) return static_cast<double>(*number);
    return std::get<double>(value);
}

bool IsNumber(const PropertyValue& value) {
    return std::holds_alternative<std::int64_t>(value) || std::holds_alternative<double>(value);
}

// Two integers stay an integer, while a double on either side makes the result a double: 2 and 3
// give 5, 2 and 0.5 give 2.5. A value that is no number throws, as does a result out of range.
PropertyValue Sum(const std::string& key, const PropertyValue& current, const PropertyValue& increment) {
    if (!IsNumber(increment)) throw std::invalid_argument("user property " + key + " can only be added a number");
    if (!IsNumber(current)) throw std::invalid_argument("user property " + key + " does not hold a number");
    RequireFinite(key, increment);
    const auto* a = std::get_if<std::int64_t>(&current);
    const auto* b = std::get_if<std::int64_t>(&increment);
    if (a != nullptr && b != nullptr) {
        std::int64_t sum = 0;
        // Signed overflow is undefined in C++, so the builtin does the addition and reports it
        // instead.
        if (__builtin_add_overflow(*a, *b, &sum)) throw std::overflow_error("user property " + key + " overflows");
        return sum;
    }
    const double sum = AsDouble(current) + AsDouble(increment);
    if (!std::isfinite(sum)) throw std::overflow_error("user property " + key + " overflows");
    return sum;
}

} // namespace

AnalyticsSdk::AnalyticsSdk(const std::filesystem::path& profileFolder, const Clock& clock,
                           std::uintmax_t maxEventFileBytes)
    : clock_(clock), events_(profileFolder / "analytics" / "events.jsonl", maxEventFileBytes),
      userPropertiesPath_(profileFolder / "analytics" / "user_properties.json") {
    LoadUserProperties();
}

void AnalyticsSdk::Initialise(std::string apiKey, AnalyticsOptions options) {
    std::scoped_lock lock(mutex_);
    apiKey_ = std::move(apiKey);
    options_ = options;
    initialised_ = true;
    if (options_.sdkLogging) spdlog::info("Analytics SDK initialised");
}

bool AnalyticsSdk::Initialised() const {
    std::scoped_lock lock(mutex_);
    return initialised_;
}

void AnalyticsSdk::RequireInitialised() const {
    if (!initialised_) throw std::logic_error("the analytics SDK was used before it was initialised");
}

void AnalyticsSdk::Record(std::string_view type, boost::json::object fields) {
    boost::json::object record;
    record["time"] = FormatUtcTimestamp(clock_.Now());
    record["type"] = type;
    for (auto& field : fields) record[field.key()] = std::move(field.value());
    events_.Append(record);
}

void AnalyticsSdk::TrackEvent(std::string_view name, const PropertyMap& properties) {
    if (name.empty()) throw std::invalid_argument("an analytics event needs a name");
    RequireKeys(properties);
    std::scoped_lock lock(mutex_);
    RequireInitialised();
    // With automatic sessions on, the first event after the start or after a pause opens a
    // session, so session_start stands ahead of it in the file.
    if (options_.automaticSessionEvents && !sessionOpen_) {
        Record("session_start", {});
        sessionOpen_ = true;
    }
    Record("event", {{"name", name}, {"properties", ToJson(properties)}});
    if (options_.sdkLogging) spdlog::info("Analytics event {}", name);
}

void AnalyticsSdk::RecordUserProperties(std::string_view operation, const PropertyMap& changes) {
    // Reached, for one, when SetUserPropertiesOnce finds every key taken; neither file is touched
    // then.
    if (changes.empty()) return;
    Record("user_properties", {{"operation", operation}, {"properties", ToJson(changes)}});
    StoreUserProperties();
    if (options_.sdkLogging) spdlog::info("Analytics user properties {}: {}", operation, changes.size());
}

void AnalyticsSdk::SetUserProperties(const PropertyMap& properties) {
    RequireKeys(properties);
    for (const auto& [key, value] : properties) RequireFinite(key, value);
    std::scoped_lock lock(mutex_);
    RequireInitialised();
    for (const auto& [key, value] : properties) userProperties_[key] = value;
    RecordUserProperties("set", properties);
}

void AnalyticsSdk::SetUserPropertiesOnce(const PropertyMap& properties) {
    RequireKeys(properties);
    for (const auto& [key, value] : properties) RequireFinite(key, value);
    std::scoped_lock lock(mutex_);
    RequireInitialised();
    PropertyMap changes;
    // emplace leaves an existing key alone, so only new ones are recorded: holding level 1, a call
    // with level 5 and lang en records lang alone.
    for (const auto& [key, value] : properties)
        if (userProperties_.emplace(key, value).second) changes.emplace(key, value);
    RecordUserProperties("set_once", changes);
}

void AnalyticsSdk::AddToUserProperties(const PropertyMap& increments) {
    RequireKeys(increments);
    std::scoped_lock lock(mutex_);
    RequireInitialised();
    // Collected apart first: if the third of three sums throws, the first two have not been
    // applied either.
    PropertyMap sums;
    for (const auto& [key, increment] : increments) {
        const auto found = userProperties_.find(key);
        // A missing key counts as zero of the increment's own type, so adding 5 stores the integer
        // 5 and adding 1.5 stores a double.
        const PropertyValue zero =
            std::holds_alternative<double>(increment) ? PropertyValue(0.0) : PropertyValue(std::int64_t{0});
        sums[key] = Sum(key, found != userProperties_.end() ? found->second : zero, increment);
    }
    for (auto& [key, sum] : sums) userProperties_[key] = std::move(sum);
    // The event file gets the increments, while the property file gets the sums.
    RecordUserProperties("add", increments);
}

PropertyMap AnalyticsSdk::UserProperties() const {
    std::scoped_lock lock(mutex_);
    return userProperties_;
}

// Sends nothing itself: it ends an open session and syncs the event file. session_end is written
// before Sync so that it is covered too.
void AnalyticsSdk::UploadOnPause() {
    std::scoped_lock lock(mutex_);
    if (sessionOpen_) {
        Record("session_end", {});
        sessionOpen_ = false;
    }
    events_.Sync();
    if (options_.sdkLogging) spdlog::info("Analytics events made durable");
}

void AnalyticsSdk::LoadUserProperties() {
    try {
        const auto text = kit::ReadSmallFile(userPropertiesPath_);
        if (!text) return;
        const boost::json::value parsed = boost::json::parse(*text);
        for (const auto& [key, value] : parsed.as_object()) {
            if (auto property = PropertyFromJson(value); property && !key.empty())
                userProperties_.emplace(std::string(key), std::move(*property));
        }
    } catch (const std::exception& error) {
        // Drops entries read before the error, so no half-read map stays; the exception goes no
        // further and construction carries on.
        userProperties_.clear();
        spdlog::warn("Analytics user properties could not be read back and start empty: {}", error.what());
    }
}

// Rewrites the whole map each time, with access for the file's owner only (0600).
void AnalyticsSdk::StoreUserProperties() {
    kit::WriteFileAtomically(userPropertiesPath_, kit::RepairUtf8(boost::json::serialize(ToJson(userProperties_))),
                             0600);
}

} // namespace sdk
