/*
 * Checks SkinConfiguration as it starts out, as it is saved and as it refuses edits, and the
 * typeface list that FontChoice offers. The default values are tested through one helper taking a
 * plain zek::Object, so a skin built in C++ and one created through its reflected class go through
 * the same lookups. The later tests start from a fresh skin and change its name or a colour to see
 * what is written and what may be edited.
 */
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

// The casts use ASSERT, which leaves just this helper when it fails; the calling test runs on. The
// SCOPED_TRACE around each call tells in a failure which of the two skins it was.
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
        // Looked up by its reflected name, so a colour that exists as a C++ member but is not
        // declared under that name gives null and ends the helper here.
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

    // The unique_ptr owns the created object and deletes it at the end of the test, after equals
    // has compared it with the constructed skin.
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
    // An index of -1 means not found: the name is outside the range getNumVariables and
    // getVariable cover, and so outside the loop over all variables in the test of the "Default"
    // skin.
    EXPECT_EQ (cls->findVariableIndex ("name"), -1);

    SkinConfiguration skin;
    skin.name.setValue ("Night");

    // Omitting defaults: a default skin has nothing to write, whatever its name.
    const auto state = zek::Object::exportState (skin, true, false);
    ASSERT_NE (state, nullptr);
    EXPECT_FALSE (state->toText().contains ("Night"));
    EXPECT_FALSE (state->toText().contains ("Verdana"));

    // The default alpha is 0.400000006, so 1.0 makes this one component differ, and the export
    // then has to mention the colour it belongs to.
    skin.selection.alpha.setValue (1.0);
    EXPECT_TRUE (zek::Object::exportState (skin, true, false)->toText().contains ("selection"));
}

TEST_F (SkinConfigurationTest, TheSkinNamedDefaultRefusesEveryEditUntilRenamed)
{
    SkinConfiguration skin;

    struct Recorder : zek::VariableDependenciesDeclarator
    {
        void declareDependency (zek::Object& variable) override     { declared.push_back (&variable); }
        std::vector<zek::Object*> declared;
    };

    const auto editable = [&skin] (zek::Object& variable, Recorder* recorder = nullptr)
    {
        // isVariableEditable needs a declarator in each call; this one takes the dependencies when
        // the caller does not want them.
        Recorder ignored;
        return skin.isVariableEditable (variable, recorder != nullptr ? *recorder : ignored);
    };

    // Names that look like it are other skins.
    for (const char* name : { "", "Night", "default", "Default ", "DefaultCopy" })
    {
        skin.name.setValue (name);

        for (auto* variable : std::initializer_list<zek::Object*> { &skin.fontChoice, &skin.background, &skin.colorizeTransportWithItsState })
            EXPECT_TRUE (editable (*variable)) << name;
    }

    skin.name.setValue ("Default");

    for (int i = 0; i < skin.getNumVariables(); ++i)
        EXPECT_FALSE (editable (*skin.getVariable (i))) << i;

    EXPECT_FALSE (skin.background.isEditable());
    // The colour's component sits one level below the skin's own variables, so the refusal has to
    // reach nested variables too.
    EXPECT_FALSE (skin.background.red.isEditable());

    // Editors learn that the answer follows the name.
    Recorder recorder;
    editable (skin.selection, &recorder);
    EXPECT_NE (std::find (recorder.declared.begin(), recorder.declared.end(), &skin.name), recorder.declared.end());

    skin.name.setValue ("Default (2)");
    EXPECT_TRUE (skin.background.isEditable());
    EXPECT_TRUE (skin.background.red.isEditable());
}

TEST_F (SkinConfigurationTest, FontChoicesAreTheInstalledTypefacesInJucesOrder)
{
    FontChoice choice ("Verdana");
    // The list starts with an entry that is no typeface, so the comparison fails if getChoices
    // appends instead of replacing.
    juce::StringArray choices ("left over");
    choice.getChoices (choices);

    const auto installed = juce::Font::findAllTypefaceNames();
    ASSERT_FALSE (installed.isEmpty());
    EXPECT_EQ (choices, installed);
    EXPECT_FALSE (FontChoiceClass::getInstance()->getBooleanAttribute ("editableText", true));
}

} // namespace
} // namespace flox::test
