/*
 * Checks that the scene and template names the code asks for are registered, judging by the error
 * lines left in the captured log. The fixture registers one scene and one template; the tests ask
 * for those, for unknown names, and for a name under the wrong kind. One test goes through the
 * check that depends on the build kind, the other through the call that returns the missing names.
 */
#include "app/name_check.h"

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/base/os.h"
#include "engine/scene/world.h"

namespace lh {
namespace {

struct NameCheckTest : ::testing::Test {
    FakeOs os;
    void SetUp() override {
        SetOs(&os);
        Debug::SetEchoToStderr(false);
        Debug::ClearCaptured();
        // SetUp runs before each test, so in one process the same two names are registered again,
        // and both registries have to accept that.
        SceneRegistry::Register("name_check_scene", [](World&) {});
        Templates::Register("name_check_template", [](World& w, GameObject* parent) {
            return w.CreateObject("made", parent);
        });
    }
    void TearDown() override { SetOs(nullptr); }
};

TEST_F(NameCheckTest, ANameNobodyRegistersIsReportedInADevelopmentBuildOnly) {
    using K = AskedName::Kind;
    // The row with a third initializer, true, marks a name that may be absent: it is unknown, yet
    // gives no error even in a development build.
    struct Case {
        const char* what;
        AskedName name;
        bool development;
        const char* line;  // the error line expected, or nullptr for none
    } cases[] = {
        {"unknown scene", {K::Scene, "name_check_nowhere"}, true,
         "Scene \"name_check_nowhere\" is asked for by the code but nobody registers it"},
        {"unknown template", {K::Template, "Prefabs/name_check_nowhere"}, true,
         "Template \"Prefabs/name_check_nowhere\" is asked for by the code but nobody registers it"},
        {"a template asked for as a scene", {K::Scene, "name_check_template"}, true,
         "Scene \"name_check_template\" is asked for"},
        {"a scene asked for as a template", {K::Template, "name_check_scene"}, true,
         "Template \"name_check_scene\" is asked for"},
        {"registered scene", {K::Scene, "name_check_scene"}, true, nullptr},
        {"registered template", {K::Template, "name_check_template"}, true, nullptr},
        {"a screen the build may lack", {K::Scene, "name_check_nowhere", true}, true, nullptr},
        {"release build", {K::Scene, "name_check_nowhere"}, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        os.DevelopmentBuild = c.development;
        // Without this, errors of earlier rows would add up and the exact counts of 1 and 0 below
        // would not hold.
        Debug::ClearCaptured();
        CheckNamesInDevelopmentBuild({c.name});
        if (c.line) {
            EXPECT_TRUE(Debug::HasLine(c.line, LogLevel::Error));
            EXPECT_EQ(Debug::ErrorCount(), 1);
        } else {
            EXPECT_EQ(Debug::ErrorCount(), 0);
        }
    }
}

TEST_F(NameCheckTest, EveryMissingNameOfATableIsReturnedInOrder) {
    using K = AskedName::Kind;
    // Registered names are mixed in to show that they are dropped. The missing ones are given as
    // b, then a, so a sorted result would fail.
    std::vector<std::string> missing = ReportUnregisteredNames({
        {K::Scene, "name_check_b"},
        {K::Template, "name_check_template"},
        {K::Template, "name_check_a"},
        {K::Scene, "name_check_scene"},
    });
    EXPECT_EQ(missing, (std::vector<std::string>{"name_check_b", "name_check_a"}));
    EXPECT_EQ(Debug::ErrorCount(), 2);
}

}  // namespace
}  // namespace lh
