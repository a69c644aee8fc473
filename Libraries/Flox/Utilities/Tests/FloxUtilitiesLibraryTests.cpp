/*
 * Checks the Utilities sub-library of Flox as the class registry presents it: which classes are
 * registered and in what order, their bases and variables, the defaults of new objects, and what
 * is saved. Most objects are created by class name, so the declarations are tested together with
 * the constructors. Two further tests exercise the behaviour of SkinChoice and
 * WidgetPickerEnablement directly. The registry and the choices provider are shared state outside
 * any one object, which matters for the tests that change them.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Utilities/AStarCablesLayoutAlgorithm.h"
#include "Flox/Utilities/AnimatedSkinBitmap.h"
#include "Flox/Utilities/ButtonStyle.h"
#include "Flox/Utilities/FittedSkinBitmap.h"
#include "Flox/Utilities/LabeledImageButtonStyle.h"
#include "Flox/Utilities/SkinChoice.h"
#include "Flox/Utilities/SkinnedBorder.h"
#include "Flox/Utilities/TextButtonStyle.h"
#include "Flox/Utilities/WidgetPickerEnablement.h"
#include "Flox/Utilities/Tests/WidgetPickerTestSupport.h"
#include "Zek/Container/ObjectOption.h"
#include "Zek/Core/State.h"
#include "Zek/Network/Tests/DeclarationsTestSupport.h"

namespace flox::test
{
namespace
{
using zek::declarationstest::ExpectedClass;
using zek::declarationstest::expectDeclaration;

using FloxUtilitiesLibraryTest = FloxModelTest;

TEST_F (FloxUtilitiesLibraryTest, RegistersItsClassesInOrderAsTheFirstSubLibraryOfFlox)
{
    // The comparison is position by position, so a new class has to be entered here at the place
    // where it is registered, not at the end.
    const char* const order[] =
    {
        "SkinBitmap", "AnimatedSkinBitmap", "FixedSizeAlphabetBitmap", "GradientBitmap", "ClassRelevances",
        "SearchInterface", "ClassSearchInterface", "SearchWidget", "SkinnedBorder", "SkinFittingType",
        "FittedSkinBitmap", "UniformWidgetBackground", "SkinnedWidgetBackground", "DebugRefreshRateWidgetBackground",
        "NoTargetWidget", "EditionMode", "SkinChoice", "LanguageChoice", "Button",
        "ButtonStyle", "TextButtonStyle", "ImageButtonStyle", "LabeledImageButtonStyle", "HyperlinkButton",
        "CablePath", "CablesLayoutAlgorithm", "StraightCablesLayoutAlgorithm", "AStarCablesLayoutAlgorithm",
        "SpacerWidget", "ToolbarSeparator", "WidgetPickerEnablement", "WidgetPickerButton",
    };

    auto* flox = zek::TopLevelLibrary::getInstance()->findLibrary ("Flox");
    ASSERT_NE (flox, nullptr);
    // Guards the access to sub-library 0 on the next line.
    ASSERT_GT (flox->getNumSubLibraries(), 0);
    auto* library = flox->getSubLibrary (0);
    EXPECT_EQ (library->getLibraryName(), "Utilities");

    // Both lists are built as text and compared whole, so a failure prints the two sequences and
    // shows a missing, extra or moved class.
    juce::StringArray registered, expected;
    for (int i = 0; i < library->getNumClasses(); ++i)
        registered.add (library->getClassAt (i)->getClassExpressionText());

    // The search widget stands on the typed value widget, which joins with the value widgets.
    for (auto* name : order)
        if (juce::String (name) != "SearchWidget" || zek::findClass ("ValueWidget(SearchInterface)") != nullptr)
            expected.add (name);

    EXPECT_EQ (registered, expected);
}

TEST_F (FloxUtilitiesLibraryTest, ClassesHaveTheirBasesAbstractnessAndVariablesInOrder)
{
    // The variables every button style inherits, kept apart because three subclasses repeat them
    // in front of their own.
    const std::vector<std::pair<const char*, const char*>> buttonStyle =
    {
        { "usesBackground", "Boolean" }, { "background", "String" }, { "backgroundSkin", "FittedSkinBitmap" },
        { "usesTooltip", "Boolean" }, { "customTooltip", "String" },
    };

    // Takes its first list by value, so appending leaves buttonStyle unchanged for the next row.
    // LabeledImageButtonStyle, for instance, comes to 5 inherited variables plus 4.
    auto plus = [] (std::vector<std::pair<const char*, const char*>> first,
                    std::vector<std::pair<const char*, const char*>> more)
    {
        first.insert (first.end(), more.begin(), more.end());
        return first;
    };

    // Each row gives the class, its direct base, whether it is abstract, and its variables with
    // the inherited ones first. AnimatedSkinBitmap therefore lists bitmapPath before its own fps.
    const ExpectedClass table[] =
    {
        { "SkinBitmap", "Object", false, { { "bitmapPath", "String" } } },
        { "AnimatedSkinBitmap", "SkinBitmap", false, { { "bitmapPath", "String" }, { "fps", "PositiveInteger" } } },
        { "FixedSizeAlphabetBitmap", "SkinBitmap", false, { { "bitmapPath", "String" } } },
        { "GradientBitmap", "Object", false, { { "bitmapPath", "String" } } },
        { "ClassRelevances", "Map({key = String, value = PositiveReal})", false, {} },
        { "SearchInterface", "Object", true, {} },
        { "ClassSearchInterface", "SearchInterface", true, {} },
        { "SkinnedBorder", "Object", false, { { "skin", "SkinBitmap" } } },
        { "SkinFittingType", "Enumeration", false, {} },
        { "FittedSkinBitmap", "SkinBitmap", false,
          { { "bitmapPath", "String" }, { "fittingType", "SkinFittingType" }, { "slicedSkinBorderSize", "StrictlyPositiveInteger" } } },
        { "EditionMode", "Object", true, {} },
        { "SkinChoice", "ConfigurableString", false, {} },
        { "LanguageChoice", "ConfigurableString", false, {} },
        { "ButtonStyle", "Object", true, buttonStyle },
        { "TextButtonStyle", "ButtonStyle", false,
          plus (buttonStyle, { { "margin", "StrictlyPositiveInteger" }, { "fontSize", "StrictlyPositiveInteger" },
                               { "justification", "Justification" }, { "textColor", "Option(ColorWithAlpha)" } }) },
        { "ImageButtonStyle", "ButtonStyle", false, plus (buttonStyle, { { "overlay", "String" } }) },
        { "LabeledImageButtonStyle", "ImageButtonStyle", false,
          plus (buttonStyle, { { "overlay", "String" }, { "justification", "Justification" },
                               { "margin", "StrictlyPositiveInteger" }, { "fontSize", "StrictlyPositiveInteger" } }) },
        { "CablePath", "Object", false, {} },
        { "CablesLayoutAlgorithm", "Object", true, {} },
        { "StraightCablesLayoutAlgorithm", "CablesLayoutAlgorithm", false, {} },
        { "AStarCablesLayoutAlgorithm", "CablesLayoutAlgorithm", false, {} },
        { "WidgetPickerEnablement", "Boolean", false, {} },
    };

    for (auto& row : table)
        expectDeclaration (row);
}

TEST_F (FloxUtilitiesLibraryTest, NewObjectsTakeTheirDeclaredAndConstructedDefaults)
{
    // Creation by name goes through the registered class, so these values are what any code
    // creating the object by name will see.
    auto fitted = createByClassName ("FittedSkinBitmap");
    auto* bitmap = dynamic_cast<FittedSkinBitmap*> (fitted.get());
    ASSERT_NE (bitmap, nullptr);
    EXPECT_EQ (bitmap->fittingType.getValue(), SkinFittingType::Sliced);
    EXPECT_EQ (bitmap->slicedSkinBorderSize.getValue(), 50);
    EXPECT_EQ (bitmap->bitmapPath.getValue(), "");

    auto animated = createByClassName ("AnimatedSkinBitmap");
    // The checked cast comes first, so the static_cast after it cannot run on a null or wrongly
    // typed object.
    ASSERT_NE (dynamic_cast<AnimatedSkinBitmap*> (animated.get()), nullptr);
    EXPECT_EQ (static_cast<AnimatedSkinBitmap&> (*animated).fps.getValue(), 50);

    // Every kind of button style starts with the skin's default button background and tooltips on.
    for (auto* name : { "TextButtonStyle", "ImageButtonStyle", "LabeledImageButtonStyle" })
    {
        SCOPED_TRACE (name);
        auto object = createByClassName (name);
        auto* style = dynamic_cast<ButtonStyle*> (object.get());
        ASSERT_NE (style, nullptr);
        EXPECT_TRUE (style->usesBackground.getValue());
        EXPECT_EQ (style->background.getValue(), "Backgrounds/default-button-3.png");
        EXPECT_TRUE (style->usesTooltip.getValue());
        EXPECT_EQ (style->customTooltip.getValue(), "");
        // The nested skin keeps the default of its own class: the button style does not override
        // the fitting type.
        EXPECT_EQ (style->backgroundSkin.fittingType.getValue(), SkinFittingType::Sliced);
    }

    auto text = createByClassName ("TextButtonStyle");
    auto& textStyle = static_cast<TextButtonStyle&> (*text);
    EXPECT_EQ (textStyle.margin.getValue(), 8);
    EXPECT_EQ (textStyle.fontSize.getValue(), 12);
    EXPECT_EQ (textStyle.justification.getValue(), zek::Justification::middleCenter);
    // An option that is off still holds a value: the colour object exists although textColor is
    // not enabled, so code must ask isEnabled and not test the value for null.
    EXPECT_FALSE (textStyle.textColor.isEnabled());
    ASSERT_NE (textStyle.textColor.getValue(), nullptr);
    EXPECT_EQ (textStyle.textColor.getValue()->getClassName(), "ColorWithAlpha");
    EXPECT_EQ (textStyle.getText(), "");

    auto labeled = createByClassName ("LabeledImageButtonStyle");
    auto& labeledStyle = static_cast<LabeledImageButtonStyle&> (*labeled);
    EXPECT_EQ (labeledStyle.margin.getValue(), 1);
    EXPECT_EQ (labeledStyle.fontSize.getValue(), 12);

    auto astar = createByClassName ("AStarCablesLayoutAlgorithm");
    auto& layout = static_cast<AStarCablesLayoutAlgorithm&> (*astar);
    // A new layout has no grid yet, hence 0 x 0, but its cell size is already 1.
    EXPECT_EQ (layout.getWidth(), 0);
    EXPECT_EQ (layout.getHeight(), 0);
    EXPECT_EQ (layout.getCellSize(), 1);

    auto enablement = createByClassName ("WidgetPickerEnablement");
    auto* picker = dynamic_cast<WidgetPickerEnablement*> (enablement.get());
    ASSERT_NE (picker, nullptr);
    // Off and without a callback: a picker created by name has nobody to ask until setCallback is
    // called.
    EXPECT_FALSE (picker->getValue());
    EXPECT_FALSE (picker->hasPickerCallback());
}

TEST_F (FloxUtilitiesLibraryTest, AbstractClassesAndTheFittingTypeAreCreatedAsDeclared)
{
    for (auto* name : { "ButtonStyle", "SearchInterface", "ClassSearchInterface", "EditionMode", "CablesLayoutAlgorithm" })
    {
        // Shows first that the class is registered. A null object then means that the class is
        // abstract, not that the name is unknown.
        ASSERT_NE (zek::findClass (name), nullptr) << name;
        EXPECT_EQ (createByClassName (name), nullptr) << name;
    }

    auto fitting = createByClassName ("SkinFittingType");
    auto* value = dynamic_cast<SkinFittingType*> (fitting.get());
    ASSERT_NE (value, nullptr);
    // On its own the enumeration starts at its first element, Tiled. FittedSkinBitmap starts at
    // Sliced only because its variable declares that default.
    EXPECT_EQ (value->getValue(), SkinFittingType::Tiled);

    auto* cls = SkinFittingTypeClass::getInstance();
    ASSERT_NE (cls, nullptr);
    ASSERT_EQ (cls->getNumElements(), 4);
    const char* const names[] = { "Tiled", "Sliced", "Centered", "Stretched" };
    // Name, position and value have to agree: "Centered" is found at 2, and value 2 is found at 2.
    // Reordering the elements would change what a stored number means.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (cls->findElementByName (names[i]), i);
        EXPECT_EQ (cls->findElementByValue (i), i);
    }
}

// Exports a fresh style, changes one variable and exports again. Comparing with the declared
// defaults keeps unchanged variables out of the text, so a later change of a default would also
// reach objects saved without that variable.
TEST_F (FloxUtilitiesLibraryTest, OnlyWhatDiffersFromTheDeclaredDefaultsIsSaved)
{
    auto style = createByClassName ("TextButtonStyle");
    ASSERT_NE (style, nullptr);
    const auto exported = zek::Object::exportState (*style, true, false);
    // The text is read through this pointer just below, so a failed export has to stop the test
    // here.
    ASSERT_NE (exported, nullptr);
    EXPECT_FALSE (exported->toText().contains ("default-button-3"));
    EXPECT_FALSE (exported->toText().contains ("margin"));

    auto& text = static_cast<TextButtonStyle&> (*style);
    // 3 differs from the declared default of 8, so margin must now appear, while fontSize, still
    // 12, must not.
    text.margin.setValue (3);
    const auto changed = zek::Object::exportState (*style, true, false)->toText();
    EXPECT_TRUE (changed.contains ("margin")) << changed;
    EXPECT_FALSE (changed.contains ("fontSize")) << changed;
}

TEST_F (FloxUtilitiesLibraryTest, TheSkinChoiceOffersWhatTheServiceListsElseTheDefaultSkin)
{
    // The same array is passed to all three calls, which shows that getChoices replaces its
    // contents: appending would give four entries after the second call and more after the third.
    SkinChoice choice;
    juce::StringArray choices;
    choice.getChoices (choices);
    EXPECT_EQ (choices, juce::StringArray ("Default"));

    // The provider is set on the class, not on this object, so it applies to each SkinChoice.
    SkinChoice::setChoicesProvider ([] (juce::StringArray& list) { list.addArray ({ "Default", "Night", "Day" }); });
    choice.getChoices (choices);
    EXPECT_EQ (choices, juce::StringArray ({ "Default", "Night", "Day" }));

    // An empty function removes the provider and brings back the built-in choice. It also keeps
    // the list above from leaking into tests that run later, so it must stay on a path that is
    // always reached; the checks before it are EXPECTs, which do not end the test.
    SkinChoice::setChoicesProvider ({});
    choice.getChoices (choices);
    EXPECT_EQ (choices, juce::StringArray ("Default"));
}

TEST_F (FloxUtilitiesLibraryTest, ThePickerEnablementStartsOnlyWhatItsCallbackAllowsInAWindow)
{
    // Declared before the enablement, so it is destroyed after it and outlives the callback that
    // writes to it.
    juce::StringArray log;
    auto owned = std::make_unique<RecordingPickerCallback> (log);
    // A borrowed reference, taken before ownership moves into the enablement. It stays valid only
    // until setCallback replaces the callback further down.
    auto& callback = *owned;
    WidgetPickerEnablement enablement (std::move (owned));
    ASSERT_EQ (enablement.getCallback(), &callback);

    // Refused: back to false at once, nothing started, and the reset starts nothing either.
    callback.allowed = false;
    // The refusal acts inside setValue: the value is already false again when the call returns, so
    // callers have to read it back and not assume that their true was kept.
    enablement.setValue (true);
    EXPECT_FALSE (enablement.getValue());
    EXPECT_FALSE (enablement.isPicking());
    EXPECT_TRUE (log.isEmpty()) << log.joinIntoString (", ");

    // Allowed but in no window: the enablement stays on, and no picking runs.
    callback.allowed = true;
    enablement.setValue (true);
    // The value and the picking are separate states: the value may be true while isPicking is
    // false, as here without a window.
    EXPECT_TRUE (enablement.getValue());
    EXPECT_FALSE (enablement.isPicking());
    // Back to false, so that setting true in the loading step below is a real change. Switching
    // off logs nothing either, as no picking had started.
    enablement.setValue (false);
    EXPECT_TRUE (log.isEmpty()) << log.joinIntoString (", ");

    // Being loaded into, the enablement asks nothing: a refusing callback does not reset it.
    callback.allowed = false;
    // The flag has to be set before the value and cleared after it. The check that follows also
    // shows that clearing it does not make up for the question that was skipped.
    enablement.setFlag (zek::Object::loading);
    enablement.setValue (true);
    enablement.setFlag (zek::Object::loading, false);
    EXPECT_TRUE (enablement.getValue());

    // A new callback replaces (and deletes) the previous one.
    juce::StringArray otherLog;
    // From here on the reference callback refers to a deleted object and must not be used.
    enablement.setCallback (std::make_unique<RecordingPickerCallback> (otherLog));
    EXPECT_NE (enablement.getCallback(), nullptr);
    // An empty pointer removes the callback. Here it also has to happen before the end of the
    // test: otherLog was declared after the enablement and is destroyed first, so a callback left
    // in place would outlive its log.
    enablement.setCallback ({});
    EXPECT_FALSE (enablement.hasPickerCallback());
}

// Takes Flox out of the one top-level library and checks both ways of reaching a class, by name
// and through the static accessor of its class type.
TEST_F (FloxUtilitiesLibraryTest, AfterUnloadingNoUtilitiesClassResolvesAndTheAccessorsAreNull)
{
    auto* topLevel = zek::TopLevelLibrary::getInstance();
    // Default objects are instances of registered classes, so they are reset while those classes
    // still exist, before the library goes.
    topLevel->resetDefaultObjects();
    topLevel->removeLibrary ("Flox");

    for (auto* name : { "SkinBitmap", "FittedSkinBitmap", "SkinFittingType", "ButtonStyle", "TextButtonStyle",
                        "AStarCablesLayoutAlgorithm", "WidgetPickerEnablement", "EditionMode", "ClassRelevances" })
        EXPECT_EQ (zek::findClass (name), nullptr) << name;

    // The accessors must return null and not a stale pointer to a class that went with its
    // library. Code that runs during or after unloading therefore has to check their result.
    EXPECT_EQ (SkinBitmapClass::getInstance(), nullptr);
    EXPECT_EQ (FittedSkinBitmapClass::getInstance(), nullptr);
    EXPECT_EQ (SkinFittingTypeClass::getInstance(), nullptr);
    EXPECT_EQ (ButtonStyleClass::getInstance(), nullptr);
    EXPECT_EQ (TextButtonStyleClass::getInstance(), nullptr);
    EXPECT_EQ (WidgetPickerEnablementClass::getInstance(), nullptr);
}

} // namespace
} // namespace flox::test
