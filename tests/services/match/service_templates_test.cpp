#include "client/flow/flow_types.h"
#include "client/services/admin/admin_ui.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/engine_components.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/scene_drawing/graphics_types.h"
#include "platform/engine/widgets/widget_types.h"
#include "platform/engine/world.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace client {
namespace {

// The game makes these screens from the baked templates at start or on demand; a reference that names no
// object ends the game, so every template is made here as the game makes it.
TEST(ServiceTemplatesTest, EveryServiceScreenIsMadeFromTheBakedContent) {
    engine::RegisterEngineComponents();
    engine::RegisterGraphicsTypes();
    engine::RegisterWidgetTypes();
    RegisterFlowTypes();
    engine::World world;
    world.SetScreenSize({1280, 720});
    engine::TemplateLibrary library(SKIRLANE_BAKED_CONTENT);
    int made = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(SKIRLANE_BAKED_CONTENT) / "services")) {
        if (entry.path().extension() != ".json") continue;
        const std::string file = "services/" + entry.path().filename().string();
        EXPECT_NO_THROW(library.Instantiate(world, file)) << file;
        ++made;
    }
    EXPECT_GE(made, 5);
    world.RunFrame(1.0f / 60);
    engine::Object* bar = world.Find("Services overlay/Admin bar");
    ASSERT_NE(bar, nullptr);
    const auto* toggle = bar->GetComponent<AdminModeToggle>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->adminToggle) << "the admin bar's switches are wired";
    EXPECT_TRUE(toggle->panelToggle);
}

} // namespace
} // namespace client
