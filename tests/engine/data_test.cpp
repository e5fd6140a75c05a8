/*
 * Checks that described C++ types can be filled from JSON, copied and edited by path. The fixture
 * registers three small component types and prepares a folder; a test writes JSON files there, and
 * a TemplateLibrary over that folder builds them into a World. What data may name comes from the
 * BOOST_DESCRIBE_CLASS lists, so a member left out of its list is invisible to JSON. The last two
 * tests need no files: one copies a live object tree, the other reads and writes a plain record
 * through its field table.
 */
#include "platform/engine/animation/animator.h"
#include "platform/engine/data/instantiate.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/engine_components.h"
#include "platform/engine/world.h"
#include "tests/engine/recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;
using engine::testing::LogCapture;
namespace json = boost::json;

namespace {

// Defining the enum through Boost.Describe keeps the names of its values, which is how the text
// "Silver" can become Tier::Silver and how "Platinum" can be refused.
BOOST_DEFINE_ENUM_CLASS(Tier, Bronze, Silver, Gold)

struct Reward {
    std::string item;
    int amount = 0;
    BOOST_DESCRIBE_CLASS(Reward, (), (item, amount), (), ())
};

// Holds one member of each kind the field table has to handle: flag, number, enum, vector, list of
// records, dictionary and fixed array. A new kind of field is best covered by adding a member here
// and to the list below.
struct Settings {
    bool enabled = false;
    float speed = 1;
    Tier tier = Tier::Bronze;
    glm::vec2 offset{0.0f};
    std::vector<Reward> rewards;
    std::map<std::string, int> limits;
    std::array<int, 3> slots{};
    BOOST_DESCRIBE_CLASS(Settings, (), (enabled, speed, tier, offset, rewards, limits, slots), (), ())
};

class Label : public Component {
public:
    std::string text;
    Handle<Object> icon;
    // Kept out of the described list, so JSON cannot set it. It records what text held when
    // OnCreate ran, which lets a test tell whether fields were filled before the hook.
    std::string seenOnCreate;
    BOOST_DESCRIBE_CLASS(Label, (), (text, icon), (), ())

protected:
    void OnCreate() override { seenOnCreate = text; }
};

class Counter : public Component {
public:
    int count = 0;
    // Data gives the path of an object, and the handle ends up on the Label component of that
    // object. An object without a Label is therefore an error, even though the path itself is
    // good.
    Handle<Label> label;
    // Listed among the described members along with the fields, so that an Action in JSON can find
    // it by the name "Increment".
    void Increment() { ++count; }
    BOOST_DESCRIBE_CLASS(Counter, (), (count, label, Increment), (), ())
};

class Button : public Component {
public:
    std::vector<Action> onClick;
    void Click() {
        for (const Action& action : onClick) action.Invoke();
    }
    BOOST_DESCRIBE_CLASS(Button, (), (onClick), (), ())
};

class DataFiles : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so the same types are registered repeatedly within one
    // program and the folder usually exists already; create_directories accepts that.
    void SetUp() override {
        ComponentTypes::Register<Label>();
        ComponentTypes::Register<Counter>();
        ComponentTypes::Register<Button>();
        folder_ = std::filesystem::path(::testing::TempDir()) / "skirlane_templates";
        std::filesystem::create_directories(folder_);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a library reads it. Opening truncates, which lets a test reuse one file name for
    // several texts.
    void Write(const std::string& file, const std::string& text) { std::ofstream(folder_ / file) << text; }
    std::filesystem::path folder_;
};

} // namespace

TEST_F(DataFiles, TemplatesNestWithOverridesReferencesAndBoundButtons) {
    Write("badge.json", R"({"name": "Badge", "children": [
        {"name": "Star", "components": [{"type": "Label", "fields": {"text": "star", "icon": ""}}]}]})");
    // Paths in a component's fields start at the template's root, not at the object that holds the
    // component: "Icon" on the Text object means its sibling. Overrides are keyed by object path,
    // then by component type and field, while a plain key such as "tag" beside the component types
    // sets a property of the object itself.
    Write("row.json", R"({"name": "Row", "rotation": [0, 90, 0], "children": [
        {"name": "Icon"},
        {"name": "Text", "components": [{"type": "Label", "fields": {"text": "Hello", "icon": "Icon"}},
                                        {"type": "Counter", "fields": {"label": "Text"}}]},
        {"template": "badge.json", "name": "Badge2", "active": false,
         "overrides": {"Star": {"Label": {"text": "gold"}, "tag": "Shiny"}}},
        {"name": "Go", "components": [{"type": "Button", "fields": {"onClick": [
            {"target": "Text", "component": "Counter", "operation": "Increment"}]}}]}]})");
    World world;
    TemplateLibrary library(folder_);
    Object& row = library.Instantiate(world, "row.json");
    EXPECT_EQ(row.Name(), "Row");
    auto* label = row.Find("Text")->GetComponent<Label>();
    EXPECT_EQ(label->seenOnCreate, "Hello") << "fields are loaded before the create hook";
    EXPECT_EQ(label->icon.Get(), row.Find("Icon"));
    EXPECT_EQ(row.Find("Text")->GetComponent<Counter>()->label.Get(), label);
    Object* star = row.Find("Badge2/Star");
    // Asserted rather than expected, because the following lines dereference the pointer.
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->GetComponent<Label>()->text, "gold");
    EXPECT_EQ(star->GetComponent<Label>()->icon.Get(), row.Find("Badge2")) << "paths are from the nested root";
    EXPECT_EQ(star->tag, "Shiny");
    EXPECT_FALSE(row.Find("Badge2")->ActiveSelf());
    // The rotation is in degrees: a turn of 90 about y swings the forward axis onto +x, so its x
    // is close to 1.
    EXPECT_NEAR(row.Forward().x, 1.0f, 1e-5f);
    // Follows the whole binding: the click invokes the stored action, which calls Increment on the
    // Counter of the Text object and takes count from 0 to 1.
    row.Find("Go")->GetComponent<Button>()->Click();
    EXPECT_EQ(row.Find("Text")->GetComponent<Counter>()->count, 1);
}

TEST_F(DataFiles, FaultsNameTheFileAndThePlace) {
    // Pairs a faulty template with the text its error must contain: the file, the place as a path
    // into the JSON, then the reason. In the "/A" case the object is found but has no Label, so
    // the message differs from "no object at". The last case blames missing.json, the nested file
    // that failed, and not bad.json, which asked for it.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"components": [{"type": "Lable"}]})", "bad.json: /components/0: unknown component type \"Lable\""},
        {R"({"components": [{"type": "Label", "fields": {"txt": "x"}}]})",
         "bad.json: /components/0/fields/txt: unknown field \"txt\""},
        {R"({"children": [{"components": [{"type": "Label", "fields": {"icon": "Nowhere"}}]}]})",
         "bad.json: /children/0/components/0/fields/icon: no object at \"Nowhere\""},
        {R"({"components": [{"type": "Counter", "fields": {"count": 1.5}}]})",
         "bad.json: /components/0/fields/count: expected a whole number"},
        {R"({"colour": 1})", "bad.json: /colour: unknown member \"colour\""},
        {R"({"children": [{"name": "A"}], "components": [{"type": "Counter", "fields": {"label": "A"}}]})",
         "bad.json: /components/0/fields/label: no Label on \"/A\""},
        {R"({"components": [{"type": "Button", "fields": {"onClick": [{"target": "", "component": "Counter",
             "operation": "Explode"}]}}]})",
         "bad.json: /components/0/fields/onClick/0: \"Counter\" has no operation \"Explode\""},
        {R"({"template": "missing.json"})", "missing.json: /: cannot read the file"},
    };
    World world;
    for (const auto& [text, message] : cases) {
        Write("bad.json", text);
        // Built anew for each case because bad.json has just been rewritten; nothing held from the
        // previous text can answer for the new one.
        TemplateLibrary library(folder_);
        try {
            library.Instantiate(world, "bad.json");
            ADD_FAILURE() << "no error for " << text;
        } catch (const kit::FieldError& error) {
            // Looks for the message inside what(), so words before or after it are allowed, but
            // the file, place and reason must stand together exactly as listed.
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
    // All the failed builds shared this world. A frame is run before counting, so that objects
    // whose removal waits for a frame would be gone too.
    world.RunFrame(0.1f);
    EXPECT_TRUE(world.Roots().empty()) << "a failed build leaves nothing behind";
}

TEST_F(DataFiles, EngineComponentsAreNamedInData) {
    RegisterEngineComponents();
    auto controller = std::make_shared<Controller>();
    // The value 1 is the parameter's starting value, which a Bool parameter reads as true. GetBool
    // below can return true just because this controller was found by its name.
    controller->parameters.push_back(Parameter{"shown", ParameterType::Bool, 1});
    // Must come before the template is instantiated, since the "controller" field is looked up by
    // this name.
    AnimatorControllers::Add("Menu", controller);
    Write("menu_root.json", R"({"components": [{"type": "Animator", "fields": {"controller": "Menu"}},
                                               {"type": "SoundSource", "fields": {"clip": "menu.ogg", "loop": true}}]})");
    World world;
    TemplateLibrary library(folder_);
    Object& root = library.Instantiate(world, "menu_root.json");
    EXPECT_TRUE(root.GetComponent<Animator>()->GetBool("shown"));
    Write("bad_menu.json", R"({"components": [{"type": "Animator", "fields": {"controller": "Nope"}}]})");
    LogCapture log;
    // An unknown controller name is logged and the build goes on, unlike an unknown object path,
    // which throws. An exception here would fail the test.
    library.Instantiate(world, "bad_menu.json");
    EXPECT_TRUE(log.Contains("No animator controller named \"Nope\""));
}

TEST_F(DataFiles, ScenesLoadFromFilesWithReferencesAcrossRoots) {
    // A scene file holds a list of roots under "objects", so its reference paths begin with a
    // root's name: Logic reaches "Canvas/Title" in a different tree.
    Write("menu.json", R"({"objects": [
        {"name": "Canvas", "children": [{"name": "Title", "components": [{"type": "Label", "fields": {"text": "Hi"}}]}]},
        {"name": "Logic", "components": [{"type": "Counter", "fields": {"label": "Canvas/Title"}}]}]})");
    World world;
    TemplateLibrary library(folder_);
    world.Scenes().Add("Menu", library.SceneFrom("menu.json"));
    world.LoadScene("Menu");
    // No frame is run after LoadScene, so the objects and the references between them must be
    // complete when it returns.
    EXPECT_EQ(world.FindFirst<Counter>()->label->text, "Hi");
}

TEST(Instantiate, CopiesFieldsAndRemapsReferencesInsideTheTree) {
    ComponentTypes::Register<Label>();
    World world;
    Object& outside = world.CreateObject("Outside");
    Object& original = world.CreateObject("Original");
    Object& icon = world.CreateObject("Icon", &original);
    auto& label = original.AddComponent<Label>();
    label.text = "copied";
    label.icon = &icon;
    // The references run both ways, from parent to child and from child back to the parent's
    // component, so a copy made in a single pass would meet one whose target does not exist yet.
    auto& counter = icon.AddComponent<Counter>();
    counter.label = &label;
    counter.count = 4;
    icon.AddComponent<Label>().icon = &outside;

    Object& copy = Instantiate(original);
    auto* copiedLabel = copy.GetComponent<Label>();
    EXPECT_EQ(copiedLabel->text, "copied");
    // The copy's own create hook has to see the copied text, so copying must fill the fields
    // before the hook runs, as loading from a file does.
    EXPECT_EQ(copiedLabel->seenOnCreate, "copied");
    EXPECT_EQ(copiedLabel->icon.Get(), copy.Find("Icon"));
    EXPECT_EQ(copy.Find("Icon")->GetComponent<Counter>()->label.Get(), copiedLabel);
    EXPECT_EQ(copy.Find("Icon")->GetComponent<Counter>()->count, 4);
    // The target lies outside the copied tree and has no counterpart in the copy, so the handle
    // goes on pointing at the original object.
    EXPECT_EQ(copy.Find("Icon")->GetComponent<Label>()->icon.Get(), &outside);
}

TEST(FieldTables, OneFieldListGivesRecordsPathsTextAndDictionaries) {
    // Speed and slots are absent from the JSON, and that is accepted; a member the record does not
    // know is refused, as the last check shows.
    Settings settings = ReadRecord<Settings>(json::parse(R"({"enabled": true, "tier": "Silver", "offset": [1, 2],
        "rewards": [{"item": "gem", "amount": 3}], "limits": {"daily": 5}})"));
    EXPECT_TRUE(settings.enabled);
    EXPECT_EQ(settings.tier, Tier::Silver);
    EXPECT_EQ(settings.rewards.at(0).amount, 3);
    EXPECT_EQ(settings.limits.at("daily"), 5);

    const FieldTable& fields = FieldsOf<Settings>();
    // The path steps into the list by index and then to a member, changing the amount from 3 to 7.
    SetFieldFromText(fields, &settings, "rewards[0].amount", "7");
    SetFieldFromText(fields, &settings, "tier", "Gold");
    SetFieldFromText(fields, &settings, "enabled", "false");
    // The key "weekly" is not there yet: writing through a dictionary path adds it, whereas an
    // index past the end of a list throws.
    SetFieldFromText(fields, &settings, "limits.weekly", "9");
    SetFieldFromText(fields, &settings, "offset", "[3, 4]");
    EXPECT_EQ(settings.rewards[0].amount, 7);
    EXPECT_EQ(settings.tier, Tier::Gold);
    EXPECT_FALSE(settings.enabled);
    EXPECT_EQ(settings.limits.at("weekly"), 9);
    // The expected text has decimals because Boost.JSON does not treat the integer 3 and the
    // double 3.0 as equal values.
    EXPECT_EQ(GetField(fields, &settings, "offset"), json::parse("[3.0, 4.0]"));
    // The members come out in the order of Reward's described list, so reordering that list
    // changes this text.
    EXPECT_EQ(json::serialize(WriteRecord(settings.rewards[0])), R"({"item":"gem","amount":7})");

    // Components go by coordinate or colour letters, r being another name for x. Starting from (3,
    // 4), y becomes 6 and then x becomes 5.
    SetFieldNumber(fields, &settings, "offset.y", 6);
    SetFieldNumber(fields, &settings, "offset.r", 5);
    EXPECT_EQ(settings.offset, glm::vec2(5, 6)) << "animation curves drive single components";

    // In turn: an index past the one reward, an unknown name, a member of a plain number, an index
    // that is not a number, and two letters a vec2 does not have.
    for (const char* path : {"rewards[4].amount", "nothing", "speed.x", "rewards[x]", "offset.z", "offset.q"})
        EXPECT_THROW(SetFieldFromText(fields, &settings, path, "1"), kit::FieldError) << path;
    EXPECT_THROW(SetFieldFromText(fields, &settings, "tier", "Platinum"), kit::FieldError);
    SetFieldFromText(fields, &settings, "slots", "[1, 2, 3]");
    // Replaces just the middle entry, taking {1, 2, 3} to {1, 5, 3}.
    SetFieldFromText(fields, &settings, "slots[1]", "5");
    EXPECT_EQ(settings.slots, (std::array<int, 3>{1, 5, 3}));
    EXPECT_THROW(SetFieldFromText(fields, &settings, "slots", "[1, 2]"), kit::FieldError)
        << "a fixed array keeps its size";
    EXPECT_THROW(ReadRecord<Settings>(json::parse(R"({"sped": 2})"), "remote"), kit::FieldError);
}
