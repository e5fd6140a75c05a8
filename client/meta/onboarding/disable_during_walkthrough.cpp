/*
 * Reads the backend's onboarding flags once, at start; flags that change later do not alter the
 * object through this component.
 */
#include "client/meta/onboarding/disable_during_walkthrough.h"

#include "client/backend/backend_singleton.h"

namespace client {

void DisableDuringWalkthrough::Start() {
    if (!BackendSingleton::InstanceInitialized()) return;
    const OnboardingState flags = BackendSingleton::Instance()->GetOnboardingState();
    GetObject().SetActive(flags.controlsLearned && flags.setUsernameComplete);
}

} // namespace client
