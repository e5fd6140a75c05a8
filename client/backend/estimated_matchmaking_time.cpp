/*
 * Fills two labels: a matchmaking estimate drawn once after the remote configuration is ready, and
 * the player's level, rewritten on each refresh.
 */
#include "client/backend/estimated_matchmaking_time.h"

#include "client/backend/backend_singleton.h"
#include "client/backend/remote_config_store.h"
#include "client/foundation/cached_string.h"
#include "platform/engine/tasks/awaitables.h"
#include "platform/engine/widgets/text.h"
#include "platform/kit/log.h"

#include <cmath>
#include <string>

namespace client {

void EstimatedMatchmakingTime::Start() {
    // The task is dropped on purpose: Start returns without waiting for the configuration.
    static_cast<void>(Draw());
}

engine::Task<> EstimatedMatchmakingTime::Draw() {
    if (!GetObject().GetComponent<engine::Text>()) co_return;
    co_await engine::WaitUntil([] { return RemoteConfigStore::InstanceInitialized(); });
    const auto data = RemoteConfigStore::Instance()->GetData();
    const float drawn =
        GetWorld().GetRandom().Range(data->matchmakingEstimateMinTime, data->matchmakingEstimateMaxTime);
    // Truncation drops the fraction, so a draw of 12.9 is shown as 12.
    estimatedTime = static_cast<std::int32_t>(std::trunc(drawn));
    // The text is looked up again because it may have gone during the wait.
    if (engine::Text* label = GetObject().GetComponent<engine::Text>())
        label->text = kit::Format("Est. {0}sec", estimatedTime);
}

void PlayerLevel::Refresh() {
    if (!BackendSingleton::InstanceInitialized()) return;
    engine::Text* label = GetObject().GetComponent<engine::Text>();
    if (!label) return;
    // Being static, the cache is shared by all objects of this class.
    static CachedString<std::int32_t> cache;
    label->text = cache.Get(Level{BackendSingleton::Instance()->Level()}.asInt);
}

} // namespace client
