#pragma once

#include <filesystem>

namespace client {

/// Registers the components and menu-state behaviours of the progression, social and onboarding screens with
/// the engine, so that authored screens can name them. Safe to call more than once.
void RegisterMetaTypes();

/// The registrations of each family of screens, compiled apart because each reads the field tables of many
/// classes; RegisterMetaTypes calls them all.
void RegisterProgressionTypes();
void RegisterSocialTypes();
void RegisterOnboardingTypes();
void RegisterHeroTypes();

/// Registers the animator controllers authored under `<content>/meta/animators` by file name ("meta_card_bob"),
/// and makes the folder the one that screens built on demand come from. Throws kit::FieldError for a
/// malformed controller.
void RegisterMetaAnimators(const std::filesystem::path& contentFolder);

} // namespace client
