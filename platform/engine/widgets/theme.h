#pragma once

#include "platform/engine/gpu/font_files.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {

/// The interface's colours, straight alpha.
struct Palette {
    glm::vec4 backdrop{0.07f, 0.06f, 0.14f, 0.62f};  ///< Dims what lies under a modal dialog.
    glm::vec4 surface{0.16f, 0.15f, 0.29f, 1};       ///< Panels.
    glm::vec4 surfaceRaised{0.24f, 0.22f, 0.40f, 1}; ///< Title bars, rows and cards on a panel.
    glm::vec4 surfaceSunken{0.10f, 0.09f, 0.19f, 1}; ///< Fields, tracks and wells.
    glm::vec4 border{1, 1, 1, 0.10f};
    glm::vec4 shadow{0.03f, 0.02f, 0.08f, 0.45f};
    glm::vec4 text{0.98f, 0.96f, 1, 1};
    glm::vec4 textMuted{0.72f, 0.70f, 0.86f, 1};
    glm::vec4 textDark{0.16f, 0.11f, 0.05f, 1};   ///< On bright buttons.
    glm::vec4 primary{1.00f, 0.76f, 0.17f, 1};    ///< The one action of a screen.
    glm::vec4 primaryLow{0.93f, 0.52f, 0.09f, 1}; ///< Bottom of the primary gradient and its lip.
    glm::vec4 secondary{0.33f, 0.62f, 1.00f, 1};
    glm::vec4 secondaryLow{0.20f, 0.40f, 0.86f, 1};
    glm::vec4 danger{1.00f, 0.38f, 0.42f, 1};
    glm::vec4 dangerLow{0.80f, 0.20f, 0.30f, 1};
    glm::vec4 success{0.36f, 0.86f, 0.52f, 1};
    glm::vec4 disabled{0.42f, 0.41f, 0.50f, 1};
    glm::vec4 disabledLow{0.32f, 0.31f, 0.39f, 1};
    glm::vec4 disabledText{0.74f, 0.73f, 0.80f, 1};
    glm::vec4 accent{0.45f, 0.92f, 0.85f, 1}; ///< Fills of sliders, toggles that are on, focus rings.
};

/// The one look of the interface: palette, faces, corner radii and depths. Widgets take their colours from the
/// theme by role, so that a change here restyles every screen.
struct Theme {
    Palette palette;
    std::string displayFontFile; ///< Titles, buttons, numbers.
    std::string textFontFile;    ///< Body text, names, chat.
    std::string textBoldFontFile;
    float panelRadius = 22; ///< Reference units.
    float buttonRadius = 18;
    float buttonLip = 6; ///< Depth of a button's lower edge, which a press pushes it down into.
    float shadowSoftness = 14;
    glm::vec2 shadowOffset{0, 6};

    /// The default theme with the installed fonts; throws std::runtime_error when a face is not installed.
    static Theme Default();
    /// The file of `face`.
    const std::string& FontFile(FontFace face) const;
};

} // namespace engine
