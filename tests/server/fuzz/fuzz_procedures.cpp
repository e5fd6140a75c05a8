#include "platform/online/base64.h"
#include "server/backend/api.h"
#include "server/backend/secrets.h"
#include "tests/server/fuzz/fuzz_backend.h"
#include "tests/server/fuzz/fuzz_message.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 40> Paths{"/v1/rpc/add_experience",
                                                 "/v1/rpc/add_item",
                                                 "/v1/rpc/add_item_and_reward",
                                                 "/v1/rpc/add_medals",
                                                 "/v1/rpc/add_reward_rpc",
                                                 "/v1/rpc/check_client_version",
                                                 "/v1/rpc/completed_match_rpc",
                                                 "/v1/rpc/delete_user",
                                                 "/v1/rpc/get_inventory",
                                                 "/v1/rpc/get_onboarding_state",
                                                 "/v1/rpc/get_referrals",
                                                 "/v1/rpc/get_rewards_rpc",
                                                 "/v1/rpc/give_countdown_reward",
                                                 "/v1/rpc/invite_to_party",
                                                 "/v1/rpc/join_party",
                                                 "/v1/rpc/kick_user",
                                                 "/v1/rpc/leave_party",
                                                 "/v1/rpc/list_party_members",
                                                 "/v1/rpc/open_lootbox",
                                                 "/v1/rpc/party_exists",
                                                 "/v1/rpc/referral_completed",
                                                 "/v1/rpc/reject_party_invite",
                                                 "/v1/rpc/request_party_update",
                                                 "/v1/rpc/send_push_notification",
                                                 "/v1/rpc/set_onboarding_state",
                                                 "/v1/rpc/start_matchmaking",
                                                 "/v1/rpc/stop_matchmaking",
                                                 "/v1/rpc/update_party_status",
                                                 "/v1/rpc/",
                                                 "/v1/account",
                                                 "/v1/account/update",
                                                 "/v1/users",
                                                 "/v1/storage/read",
                                                 "/v1/storage/write",
                                                 "/v1/notifications/list",
                                                 "/v1/notifications/delete",
                                                 "/v1/friends/list",
                                                 "/v1/friends/add",
                                                 "/v1/friends/block",
                                                 "/v1/auth/device"};

std::string Session(server::Api& api, server::Backend& backend) {
    // Sign-ins are bounded in time, and inputs that delete the account sign in again many times: an hour passes
    // between two of them, so that the bounds never refuse the harness's own sign-in.
    fuzzing::FuzzNow() += 3'600'000;
    const auto encoded = online::EncodeBase64Url(backend.secrets.serverKey + ":");
    const auto reply = api.Handle({"POST", "/v1/auth/device", "Basic " + encoded, R"({"id":"fuzz-device-0001"})"});
    const auto body = boost::json::parse(reply.body).as_object();
    return std::string(body.at("token").as_string());
}

} // namespace

// One request of the signed-in player: the first byte picks the route and whether the rest is the body's text or
// builds a JSON body. The procedures and
// the other routes answer every body with a response, never an exception or a crash, and every answer is JSON
// unless it is a procedure's own text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    auto& backend = fuzzing::FuzzBackend();
    static server::Api api(backend);
    static std::string token = Session(api, backend);
    server::HttpRequest request;
    request.method = "POST";
    request.path = std::string(Paths[data[0] % Paths.size()]);
    request.authorization = "Bearer " + token;
    if (data[0] & 0x80)
        request.body = boost::json::serialize(fuzzing::ValueReader(data + 1, size - 1).Read());
    else
        request.body.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto response = api.Handle(request);
    if (response.status < 100 || response.status > 599) std::abort();
    if (response.contentType == "application/json") {
        boost::system::error_code error;
        (void)boost::json::parse(response.body, error);
        if (error) std::abort();
    }
    // A deleted account takes its session with it: sign in again.
    if (response.status == 401) token = Session(api, backend);
    return 0;
}
