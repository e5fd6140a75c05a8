#include "bench/bench_data_folder.h"
#include "platform/online/base64.h"
#include "server/backend/api.h"
#include "server/backend/backend.h"

#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <memory>
#include <string>
#include <vector>

// What the logic strand spends on one request of a player signing in and loading its game: the requests are
// handled as the strand handles them, in rounds of one database transaction each, with their tokens' signatures
// checked beforehand as the connections' threads check them.
namespace {

/// Players in one round, as a busy strand takes them.
constexpr int PlayersPerRound = 64;

/// A backend of its own in a fresh data folder that goes with it.
class BenchBackend {
public:
    BenchBackend() {
        server::Limits limits;
        benchdata::LetOneAddressSignInMany(limits);
        limits.matchesPerHour = 0;
        backend_ = std::make_unique<server::Backend>(folder_.Path(), server::SystemNowMs, std::nullopt, limits);
        api_ = std::make_unique<server::Api>(*backend_);
        keyHeader_ = "Basic " + online::EncodeBase64(backend_->secrets.serverKey + ":");
    }
    ~BenchBackend() {
        api_.reset();
        backend_.reset();
    }

    server::HttpRequest Login(const std::string& deviceId, bool create) const {
        return {"POST", "/v1/auth/device", keyHeader_,
                R"({"id":")" + deviceId + R"(","create":)" + (create ? "true" : "false") + "}"};
    }

    /// What a signed-in player asks while its game loads: its account, both of its records, its inventory and
    /// rewards, and one write of its own.
    std::vector<server::HttpRequest> Load(const std::string& token, const std::string& userId) const {
        const auto bearer = "Bearer " + token;
        boost::json::array objects;
        for (const auto* fields : {&server::PlayerRecords::ClientFields(), &server::PlayerRecords::ServerFields()})
            for (const auto& key : *fields)
                objects.push_back(boost::json::object{{"collection", userId}, {"key", key}, {"user_id", userId}});
        std::vector<server::HttpRequest> requests{
            {"POST", "/v1/account", bearer, "{}"},
            {"POST", "/v1/storage/read", bearer, boost::json::serialize(boost::json::object{{"objects", objects}})},
            {"POST", "/v1/rpc/get_inventory", bearer, "{}"},
            {"POST", "/v1/rpc/get_rewards_rpc", bearer, "{}"},
            {"POST", "/v1/rpc/check_client_version", bearer, R"({"version":"1.0"})"},
            {"POST", "/v1/storage/write", bearer,
             R"({"objects":[{"collection":")" + userId +
                 R"(","key":"selectedHeroId","value":"{ \"value\": \"hero\" }"}]})"},
            {"POST", "/v1/rpc/add_medals", bearer, R"({"user_id":")" + userId + R"(","amount":3})"},
        };
        for (auto& request : requests) api_->Prepare(request);
        return requests;
    }

    /// Handles `requests` in one round, as the strand does; every answer must be a success.
    void Round(const std::vector<server::HttpRequest>& requests, std::vector<server::HttpResponse>& answers,
               benchmark::State& state) {
        answers.clear();
        backend_->db.BeginBatch();
        for (const auto& request : requests) answers.push_back(api_->Handle(request));
        backend_->db.CommitBatch();
        for (const auto& answer : answers)
            if (answer.status != 200) state.SkipWithError(("a request failed: " + answer.body).c_str());
    }

private:
    benchdata::DataFolder folder_;
    std::unique_ptr<server::Backend> backend_;
    std::unique_ptr<server::Api> api_;
    std::string keyHeader_;
};

/// New players: a round of device logins that create their accounts, then a round of their games loading. Every
/// second iteration signs the same players in again, as after a restart.
void StrandSignInAndLoad(benchmark::State& state) {
    BenchBackend backend;
    std::vector<server::HttpResponse> answers;
    std::int64_t requests = 0;
    int generation = 0;
    std::vector<std::string> devices;
    for (auto _ : state) {
        const bool again = generation % 2 == 1;
        if (!again) {
            devices.clear();
            for (int i = 0; i < PlayersPerRound; ++i)
                devices.push_back("bench-device-" + std::to_string(generation) + "-" + std::to_string(i));
        }
        ++generation;
        std::vector<server::HttpRequest> logins;
        logins.reserve(devices.size());
        for (const auto& device : devices) logins.push_back(backend.Login(device, !again));
        backend.Round(logins, answers, state);
        state.PauseTiming();
        std::vector<server::HttpRequest> load;
        for (const auto& answer : answers) {
            const auto login = boost::json::parse(answer.body).as_object();
            auto player =
                backend.Load(std::string(login.at("token").as_string()), std::string(login.at("user_id").as_string()));
            load.insert(load.end(), player.begin(), player.end());
        }
        state.ResumeTiming();
        backend.Round(load, answers, state);
        requests += static_cast<std::int64_t>(logins.size() + load.size());
    }
    state.SetItemsProcessed(requests);
}
BENCHMARK(StrandSignInAndLoad)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
