#pragma once

/// What the game code of a tick reads of the running match: the frame being simulated and the match's constants.
/// Every system reaches them through these two, so that a missing frame or configuration reads the same everywhere.
namespace sim {

class ExtraConstants;
class Frame;

/// The frame being simulated. Throws NullReferenceError when no tick is running.
[[nodiscard]] Frame& CurrentFrame();

/// The constants asset the match is configured with; null when no tick is running, the configuration names none
/// or the name is not a constants asset.
[[nodiscard]] const ExtraConstants* MatchConstants();

} // namespace sim
