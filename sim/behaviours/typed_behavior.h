#pragma once

/// The typed behaviour layer lives with the framework; this name stays for the families that include it.
#include "sim/behaviours/framework/behavior_binding.h"

/// Brings a family's base hooks, typed and untyped, into the family's class, so that overriding the typed hooks
/// hides none of the untyped ones.
#define SIM_TYPED_HOOKS(Base)                                                                                          \
    using Base::BeforeFrame;                                                                                           \
    using Base::Initialize;                                                                                            \
    using Base::Reset;                                                                                                 \
    using Base::InitializeCaster;                                                                                      \
    using Base::InitializeFromCollision;                                                                               \
    using Base::Update;                                                                                                \
    using Base::Collision;                                                                                             \
    using Base::OnDestroy;
