#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/SkinConfiguration.h"
#include "Zek/Core/State.h"

namespace flox::test
{
namespace
{
using SkinConfigurationTest = FloxModelTest;

struct ExpectedColour { const char* name; double red, green, blue, alpha; };

const ExpectedColour defaultColours[] =
{
    { "background",   0.301960796, 0.301960796, 0.301960796, 1.0 },
    { "trackBack",    0.301960796, 0.301960796, 0.301960796, 1.0 },
    { "menuBack",     0.509803951, 0.509803951, 0.509803951, 1.0 },
    { "activeText",   1.0, 1.0, 1.0, 1.0 },
    { "inactiveText", 0.666666687, 0.666666687, 0.666666687, 1.0 },
    { "selection",    0.670588255, 0.854901969, 0.301960796, 0.400000006 },
    { "windowBorder", 0.0, 0.0, 0.0, 1.0 },
};

void expectDefaultSkin (zek::Object& skin)
{
    auto* configuration = dynamic_cast<SkinConfiguration*> (&skin);
    ASSERT_NE (configuration, nullptr);

    EXPECT_TRUE (configuration->colorizeTransportWithItsState.getValue());
    EXPECT_FALSE (configuration->noIconBackgrounds.getValue());
    EXPECT_EQ (configuration->fontChoice.getValue(), "Verdana");
    EXPECT_EQ (configuration->fixedFontChoice.getValue(), "Lucida Console");

    for (auto& expected : defaultColours)
    {
        SCOPED_TRACE (expected.name);
        auto* colour = dynamic_cast<zek::ColorWithAlpha*> (skin.findVariable (expected.name));
        ASSERT_NE (colour, nullptr);
        // Exact: the declared defaults and the constructor must agree to the last bit, or every
        // saved skin would differ from the default one.
        EXPECT_EQ (colour->red.getValue(), expected.red);
        EXPECT_EQ (colour->green.getValue(), expected.green);
        EXPECT_EQ (colour->blue.getValue(), expected.blue);
        EXPECT_EQ (colour->alpha.getValue(), expected.alpha);
    }
}

TEST_F (SkinConfigurationTest, ANewConfigurationHoldsTheDefaultSkinWhetherConstructedOrCreatedByName)
{
    SkinConfiguration constructed;
    {
        SCOPED_TRACE ("constructed");
        expectDefaultSkin (constructed);
    }

    std::unique_ptr<zek::Object> created (zek::findClass ("SkinConfiguration")->createObject());
    ASSERT_NE (created, nullptr);
    {
        SCOPED_TRACE ("created by name");
        expectDefaultSkin (*created);
    }

    EXPECT_TRUE (created->equals (constructed));
}

TEST_F (SkinConfigurationTest, TheNameIsNotAReflectedVariableAndTheDefaultSkinSavesNothing)
{
    auto* cls = SkinConfigurationClass::getInstance();
    ASSERT_NE (cls, nullptr);
    EXPECT_EQ (cls->getBaseClass()->getClassExpressionText(), "Object");
    EXPECT_EQ (cls->findVariableIndex ("name"), -1);

    SkinConfiguration skin;
    skin.name.setValue ("Night");

    // Omitting defaults: a default skin has nothing to write, whatever its name.
    const auto state = zek::Object::exportState (skin, true, false);
    ASSERT_NE (state, nullptr);
    EXPECT_FALSE (state->toText().contains ("Night"));
    EXPECT_FALSE (state->toText().contains ("Verdana"));

    skin.selection.alpha.setValue (1.0);
    EXPECT_TRUE (zek::Object::exportState (skin, true, false)->toText().contains ("selection"));
}

} // namespace
} // namespace flox::test
