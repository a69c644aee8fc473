/*
 * Checks how a toolbar turns objects, commands and menus into items of its stack, either wrapped
 * in a label layout or bare, and who owns what it shows. The test classes are registered by name,
 * and nothing but those names ties a rig's objects to the widgets that show them. So the fixture
 * sets the look-and-feel and adds the library before it makes the rig, and drops the rig first
 * when it ends. Items are read back through the toolbar's stack by index. Tests that look at the
 * laid-out toolbar set its bounds, call initialize, and call deinitialize when they are done.
 */
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/ObjectCommand.h"
#include "Flox/Core/ObjectMenu.h"
#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Layout/LabelLayout.h"
#include "Flox/Menu/Toolbar.h"
#include "Flox/Utilities/ImageButtonStyle.h"
#include "Flox/Utilities/SpacerWidget.h"
#include "Flox/Utilities/TextButtonStyle.h"
#include "Flox/Utilities/ToolbarSeparator.h"
#include "Flox/Utilities/UniformWidgetBackground.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"
#include "Flox/ValueWidget/CommandDefaultWidget.h"
#include "Flox/ValueWidget/OwnedMenuWidget.h"
#include "Zek/Core/Tests/StateRoundTrip.h"
#include "Zek/Network/Tests/DeclarationsTestSupport.h"

namespace flox::test
{
namespace
{
//==============================================================================
// Objects a toolbar shows: a rig whose "gain" has a plain default widget, and whose "power" and
// "mute" have a button-like toolbar widget (one with a "style" variable).

class ToolbarGain : public zek::Object {};
class ToolbarPower : public zek::Object {};

// The objects are plain members, so they live and die with the rig, and the target of a widget
// that shows one is an address inside the rig.
class ToolbarRig : public zek::Object
{
public:
    ToolbarGain gain;
    // Two variables of one class get the same class of widget; the variable's name is what tells
    // them apart when an icon is looked up.
    ToolbarPower power, mute;
};

// Has no code of its own. The tests recognise it by its type, which proves that the class
// registered as the value's class name plus "DefaultWidget" was chosen.
class ToolbarGainDefaultWidget : public ObjectValueWidget {};

class ToolbarPowerToolbarWidget : public ObjectValueWidget
{
public:
    ToolbarPowerToolbarWidget()     { style.setParent (this); }
    // Empty until the toolbar puts a style in: an image style when there is an icon for the
    // variable, a text style when there is none.
    zek::OwnedPointer<ButtonStyle> style;
};

/** A command that tells when it goes. */
class ToolbarPlayCommand : public ObjectCommand
{
public:
    ~ToolbarPlayCommand() override
    {
        // The flag belongs to the test and must outlive the command. Commands whose end is of no
        // interest leave the pointer null.
        if (deleted != nullptr)
            *deleted = true;
    }

    bool* deleted = nullptr;

protected:
    // Does nothing, as the tests look at how the command is shown and owned and do not run it.
    void execute (zek::ExecutionContext&) override {}
};

// A menu without entries is enough here: its label comes from the friendly name in its class
// description.
class ToolbarTransportMenu : public ObjectMenu {};

/** A value widget that fills a toolbar with a separator and names the toolbar's owner. */
class ToolbarProvidingWidget : public ObjectValueWidget, public ToolbarFactory
{
public:
    // The owner goes back through the reference. A null owner tells the caller that the toolbar is
    // to stay with the layout it was added to.
    void fillToolbar (Toolbar& toolbar, zek::Object*& owner) override
    {
        toolbar.addSeparator();
        owner = ownerToName;
    }

    // Not owned. The test points it at the rig for one call and sets it back to null for the next.
    zek::Object* ownerToName = nullptr;
};

struct ToolbarGainClass : zek::CppClassOf<ToolbarGain, ToolbarGainClass>    { ToolbarGainClass() : CppClassOf ({ "Object", false }) {} };
struct ToolbarPowerClass : zek::CppClassOf<ToolbarPower, ToolbarPowerClass> { ToolbarPowerClass() : CppClassOf ({ "Object", false }) {} };

struct ToolbarRigClass : zek::CppClassOf<ToolbarRig, ToolbarRigClass>
{
    // The third string of a variable is the name of its class, which must match a name registered
    // in ToolbarTestLibrary. Both power and mute name "ToolbarPower".
    ToolbarRigClass() : CppClassOf ({ "Object", false, {},
                                      { ZEK_VARIABLE (ToolbarRig, gain, "ToolbarGain", false),
                                        ZEK_VARIABLE (ToolbarRig, power, "ToolbarPower", false),
                                        ZEK_VARIABLE (ToolbarRig, mute, "ToolbarPower", false) } }) {}
};

struct ToolbarGainDefaultWidgetClass : zek::CppClassOf<ToolbarGainDefaultWidget, ToolbarGainDefaultWidgetClass>
{
    ToolbarGainDefaultWidgetClass() : CppClassOf ({ "ObjectValueWidget", false }) {}
};

struct ToolbarPowerToolbarWidgetClass : zek::CppClassOf<ToolbarPowerToolbarWidget, ToolbarPowerToolbarWidgetClass>
{
    // Declaring the style as a variable lets the toolbar find it by name; with it the widget
    // counts as button-like and gets no label layout.
    ToolbarPowerToolbarWidgetClass()
        : CppClassOf ({ "ObjectValueWidget", false, {},
                        { ZEK_VARIABLE (ToolbarPowerToolbarWidget, style, "OwnedPointer(ButtonStyle)", false) } }) {}
};

struct ToolbarPlayCommandClass : zek::CppClassOf<ToolbarPlayCommand, ToolbarPlayCommandClass>
{
    // The value is itself a quoted expression, hence the escaped quotes: it yields the text Play,
    // which the toolbar then uses as the command's label.
    ToolbarPlayCommandClass() : CppClassOf ({ "ObjectCommand", false, { { "shortDescription", "\"Play\"" } } }) {}
};

struct ToolbarTransportMenuClass : zek::CppClassOf<ToolbarTransportMenu, ToolbarTransportMenuClass>
{
    // The friendly name supplies the label "Transport" for a labelled menu, as the short
    // description does for a command.
    ToolbarTransportMenuClass() : CppClassOf ({ "ObjectMenu", false, { { "friendlyName", "\"Transport\"" } } }) {}
};

struct ToolbarProvidingWidgetClass : zek::CppClassOf<ToolbarProvidingWidget, ToolbarProvidingWidgetClass>
{
    ToolbarProvidingWidgetClass() : CppClassOf ({ "ObjectValueWidget", false }) {}
};

class ToolbarTestLibrary : public zek::Library
{
public:
    ToolbarTestLibrary()
    {
        // The names given here are the ones that findClass, the variable declarations and the
        // choice of widgets go by, so a rename has to be made in all those places.
        addClass<ToolbarGainClass> ("ToolbarGain");
        addClass<ToolbarPowerClass> ("ToolbarPower");
        addClass<ToolbarRigClass> ("ToolbarRig");
        addClass<ToolbarGainDefaultWidgetClass> ("ToolbarGainDefaultWidget");
        addClass<ToolbarPowerToolbarWidgetClass> ("ToolbarPowerToolbarWidget");
        addClass<ToolbarPlayCommandClass> ("ToolbarPlayCommand");
        addClass<ToolbarTransportMenuClass> ("ToolbarTransportMenu");
        addClass<ToolbarProvidingWidgetClass> ("ToolbarProvidingWidget");
    }

    // The fixture's destructor removes the library by this name, so the two strings must stay the
    // same.
    juce::String getLibraryName() const override    { return "ToolbarTests"; }
};

// Makes an object of a registered class and hands it to the caller, who owns it. The class name
// must be registered, as the lookup result is used at once. If the object is of another type the
// test fails but runs on, and the caller gets null.
template <class T>
T* makeToolbarTestObject (const char* className)
{
    auto* created = zek::findClass (className)->createObject();
    auto* typed = dynamic_cast<T*> (created);
    EXPECT_NE (typed, nullptr) << className;
    return typed;
}

//==============================================================================
/** A skin folder of its own, the Flox look-and-feel as the default one (it chooses the widgets of
    objects), the test classes, and a rig of objects. */
class ToolbarTest : public SkinFolderTest
{
protected:
    // The order matters: the rig is made by class name, so the library has to be registered before
    // the last line.
    ToolbarTest()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<ToolbarTestLibrary>());
        rig.reset (makeToolbarTestObject<ToolbarRig> ("ToolbarRig"));
    }

    ~ToolbarTest() override
    {
        // The rig goes while the library that describes its class is still registered.
        rig.reset();
        // The look-and-feel is a member and is destroyed after this body, so it must stop being
        // the default one before that.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

        // Asks for the library without creating it, so that a teardown does not bring a new one to
        // life just to remove something from it.
        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            // Default objects are dropped first, since they may be instances of the classes that
            // leave with the library.
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("ToolbarTests");
        }
    }

    /** The width a toolbar gives the label of an object captioned text. */
    static int expectedObjectLabelWidth (const juce::String& text)
    {
        // The text width plus 15, but at least 120. A text 80 wide gives max (95, 120) = 120, one
        // 200 wide gives 215; the two meet at a text width of 105.
        return std::max (juce::Font (12.0f).getStringWidth (text) + 15, 120);
    }

    FloxLookAndFeel lookAndFeel;
    std::unique_ptr<ToolbarRig> rig;
};

// Paints a component without a window. The image starts out fully transparent, so a pixel the
// component leaves unpainted cannot pass for a dark one.
juce::Image paintToolbarIntoImage (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}

//==============================================================================
TEST_F (ToolbarTest, TheMenuLibraryRegistersTheToolbarAfterTheMenus)
{
    auto* menu = zek::TopLevelLibrary::getInstance()->findLibraryByPath ("Flox/Menu");
    ASSERT_NE (menu, nullptr);

    juce::StringArray registered;
    // Only the two ends of the list are compared below, so menus may be added in between without a
    // change here.
    for (int i = 0; i < menu->getNumClasses(); ++i)
        registered.add (menu->getClassAt (i)->getClassExpressionText());

    // The menus come first, in blocks of their own; the toolbar closes the list.
    ASSERT_FALSE (registered.isEmpty());
    EXPECT_EQ (registered[0], "ObjectMenu");
    EXPECT_EQ (registered[registered.size() - 1], "Toolbar");

    // The toolbar must be registered in one place: a second entry among the utilities would show
    // up in this loop.
    auto* utilities = zek::TopLevelLibrary::getInstance()->findLibraryByPath ("Flox/Utilities");
    ASSERT_NE (utilities, nullptr);
    for (int i = 0; i < utilities->getNumClasses(); ++i)
        EXPECT_NE (utilities->getClassAt (i)->getClassExpressionText(), "Toolbar");
}

TEST_F (ToolbarTest, MadeThroughItsClassItIsADarkHorizontalStackWithLabelsBelow)
{
    // Spells out the whole declaration in order. That order counts below, where the stack is
    // fetched by its index.
    zek::declarationstest::expectDeclaration (
        { "Toolbar", "LegacyWidget", false,
          { { "background", "OwnedPointer(WidgetBackground)" }, { "layoutOptions", "LayoutOptions" },
            { "caption", "String" }, { "identifier", "String" }, { "bounds", "PixelRectangle" },
            { "visibility", "ActivationState" }, { "defaultSizeChangedTrigger", "AsyncTrigger" },
            { "documentationClass", "ClassObject" }, { "paintRectangleWhenFocused", "Boolean" },
            { "stack", "OwnedPointer(StackLayout)" } } });
    // Index 9 counts from 0, which makes it "stack", the tenth and last variable listed above.
    EXPECT_TRUE (ToolbarClass::getInstance()->getVariableDeclarationAt (9)->isReadOnly());

    std::unique_ptr<Toolbar> toolbar (makeToolbarTestObject<Toolbar> ("Toolbar"));
    ASSERT_NE (toolbar, nullptr);
    EXPECT_EQ (toolbar->getLabelPosition(), Toolbar::bottom);
    ASSERT_TRUE (toolbar->stack.isSet());
    EXPECT_FALSE (toolbar->stack->isVertical());
    EXPECT_EQ (toolbar->stack->margin.getValue(), 4);
    EXPECT_FALSE (toolbar->stack->editable.getValue());
    EXPECT_FALSE (toolbar->stack->background.isSet());

    // An empty toolbar asks for no room; shown, it is dark grey all over and its stack fills it.
    int width = -1, height = -1;
    // Both start at -1 so that the zeros checked next must have been written by the call.
    toolbar->computeDefaultSize (width, height);
    EXPECT_EQ (width, 0);
    EXPECT_EQ (height, 0);

    // The bounds are set before initialize, and the stack is then expected to have taken the full
    // 60 by 24.
    toolbar->setBounds (0, 0, 60, 24);
    toolbar->initialize();
    EXPECT_EQ (toolbar->stack->getComponent()->getBounds(), juce::Rectangle<int> (0, 0, 60, 24));
    const auto image = paintToolbarIntoImage (*toolbar);
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colour::fromHSV (0.0f, 0.0f, 0.15f, 1.0f));
    // The last pixel of a 60 by 24 image. Together with the first corner it shows that the
    // background reaches both ends.
    EXPECT_EQ (image.getPixelAt (59, 23), juce::Colour::fromHSV (0.0f, 0.0f, 0.15f, 1.0f));
    toolbar->deinitialize();

    // Saved and loaded, it keeps its items.
    toolbar->addSeparator();
    // A separator and a spacer give the round trip some items to lose. The function passed below
    // makes the blank toolbar that the saved state is loaded into.
    toolbar->addSpacer();
    zek::test::expectRoundTripsByContent (*toolbar, [] { return std::unique_ptr<zek::Object> (ToolbarClass::getInstance()->createObject()); });
}

TEST_F (ToolbarTest, AnObjectIsLabelledOnlyWithACaptionAndItsLabelIsAtLeast120Wide)
{
    const juce::String longCaption ("Input gain of the left channel before the limiter");
    // 105 is the minimum of 120 less the 15 of padding. The long caption has to be above it and
    // "Gain" below, or the rows would test just one side of the maximum.
    ASSERT_GT (juce::Font (12.0f).getStringWidth (longCaption), 105) << "the long caption must be wider than 105 pixels";
    ASSERT_LT (juce::Font (12.0f).getStringWidth ("Gain"), 105);

    // An empty label means that the item is expected to be the bare widget, with no label layout
    // around it.
    struct Row { juce::String caption; bool useCaption; juce::String label; };

    // With an empty name the third row would have an empty label and be taken for the unlabelled
    // case.
    ASSERT_TRUE (rig->gain.getName().isNotEmpty());

    const Row rows[] =
    {
        { "Gain",        true,  "Gain" },
        { longCaption,   true,  longCaption },
        { "",            true,  rig->gain.getName() },   // no caption given: the target's name
        { "Gain",        false, "" },          // no caption used: no label
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.caption + (row.useCaption ? " used" : " unused"));
        // Each row gets a toolbar of its own, so the item under test is at index 0.
        Toolbar toolbar (Toolbar::left);
        auto* added = toolbar.addObject (&rig->gain, row.caption, row.useCaption);
        ASSERT_NE (added, nullptr);
        ASSERT_EQ (toolbar.stack->getNumWidgets(), 1);
        EXPECT_EQ (toolbar.stack->getWidget (0), added);

        auto* layout = dynamic_cast<LabelLayout*> (added);

        // Without a label addObject returns the object's widget itself; with one it returns the
        // layout, and the widget is the layout's content.
        if (row.label.isEmpty())
        {
            EXPECT_EQ (layout, nullptr);
            EXPECT_NE (dynamic_cast<ToolbarGainDefaultWidget*> (added), nullptr);
            continue;
        }

        ASSERT_NE (layout, nullptr);
        EXPECT_EQ (layout->caption.getValue(), row.label);
        EXPECT_EQ (layout->getLabelPosition(), LabelPosition::left);
        EXPECT_EQ (layout->labelWidth.getValue(), expectedObjectLabelWidth (row.label));
        auto* content = dynamic_cast<ToolbarGainDefaultWidget*> (layout->content.get());
        ASSERT_NE (content, nullptr);
        EXPECT_EQ (content->getTarget(), &rig->gain);

        // Shown, the label keeps that width (a label layout alone would fit it to its caption),
        // also for an object added to a toolbar already shown.
        toolbar.setBounds (0, 0, 800, 30);
        toolbar.initialize();
        EXPECT_EQ (layout->labelWidth.getValue(), expectedObjectLabelWidth (row.label));
        // The second object joins while the toolbar is shown, so the loop below covers an item
        // added before initialize and one added after it.
        toolbar.addObject (&rig->gain, row.caption, row.useCaption);
        for (auto* item : { toolbar.stack->getWidget (0), toolbar.stack->getWidget (1) })
        {
            auto* shown = dynamic_cast<LabelLayout*> (item);
            ASSERT_NE (shown, nullptr);
            ASSERT_NE (shown->getLabel(), nullptr);
            EXPECT_EQ (shown->labelWidth.getValue(), expectedObjectLabelWidth (row.label));

            // Once the stack hears of the new default size, the label gets all of that width.
            shown->defaultSizeChangedTrigger.perform (zek::Notify::yes);
            EXPECT_EQ (shown->getLabel()->getWidth(), expectedObjectLabelWidth (row.label));
        }
        toolbar.deinitialize();
    }

    // A null object adds nothing and gives null back, even with a caption to show.
    EXPECT_EQ (Toolbar().addObject (nullptr, "Nothing", true), nullptr);
}

TEST_F (ToolbarTest, AButtonLikeObjectWidgetShowsTheVariableIconElseTheCaption)
{
    // The file name joins the class and the variable, "ToolbarPower" and "power". There is no such
    // picture for mute, which therefore falls back to its caption. The file is written first,
    // because the style is already chosen when addObject returns.
    writeStrip ("Variable/ToolbarPower-power.png", 1, 16, 16, false);

    Toolbar toolbar;
    // The cast goes straight to the widget: although a caption is given and asked for, no label
    // layout is expected around it.
    auto* power = dynamic_cast<ToolbarPowerToolbarWidget*> (toolbar.addObject (&rig->power, "Power", true));
    auto* mute = dynamic_cast<ToolbarPowerToolbarWidget*> (toolbar.addObject (&rig->mute, "Mute", true));
    ASSERT_NE (power, nullptr) << "a button-like widget gets no label layout";
    ASSERT_NE (mute, nullptr);

    auto* icon = dynamic_cast<ImageButtonStyle*> (power->style.get());
    ASSERT_NE (icon, nullptr);
    EXPECT_EQ (icon->overlay.getValue(), "Variable/ToolbarPower-power.png");
    // The icon replaces the text, so the caption "Power" passed above must not turn up on the
    // button.
    EXPECT_EQ (power->caption.getValue(), "");

    auto* text = dynamic_cast<TextButtonStyle*> (mute->style.get());
    ASSERT_NE (text, nullptr);
    EXPECT_EQ (mute->caption.getValue(), "Mute");
    EXPECT_EQ (text->fontSize.getValue(), 12);
    EXPECT_EQ (text->margin.getValue(), 8);
    EXPECT_EQ (text->justification.getValue(), zek::Justification::middleCenter);
}

TEST_F (ToolbarTest, CommandsAndMenusAreLabelledAsToolbarItemsAndOwnedWhenAsked)
{
    // Declared before the commands and the toolbar, as the commands write to these flags when they
    // are destroyed.
    bool ownedGone = false, sharedGone = false;
    // A raw pointer, because the toolbar's button takes this command over; the other one stays
    // with its unique_ptr.
    auto* owned = makeToolbarTestObject<ToolbarPlayCommand> ("ToolbarPlayCommand");
    owned->deleted = &ownedGone;
    std::unique_ptr<ToolbarPlayCommand> shared (makeToolbarTestObject<ToolbarPlayCommand> ("ToolbarPlayCommand"));
    shared->deleted = &sharedGone;

    {
        // Lives in a block of its own so that its destruction, and that of the command it owns,
        // has happened when the flags are checked.
        Toolbar toolbar (Toolbar::top);
        // Uses the defaults, which the checks below show to be command id 0 and ownership by the
        // button.
        toolbar.addCommand (owned);
        toolbar.addCommand (shared.get(), 4100, false);
        toolbar.addMenu (makeToolbarTestObject<ToolbarTransportMenu> ("ToolbarTransportMenu"), true);
        toolbar.addMenu (makeToolbarTestObject<ToolbarTransportMenu> ("ToolbarTransportMenu"), false);
        // Null commands and menus are ignored, so the count below is two commands plus two menus,
        // 4.
        toolbar.addCommand (nullptr);
        toolbar.addMenu (nullptr, true);
        ASSERT_EQ (toolbar.stack->getNumWidgets(), 4);

        // Items 0 and 1 are the commands and item 2 is the labelled menu. Item 3 was added with
        // false and has no label.
        for (int i = 0; i < 3; ++i)
        {
            SCOPED_TRACE (i);
            auto* layout = dynamic_cast<LabelLayout*> (toolbar.stack->getWidget (i));
            ASSERT_NE (layout, nullptr);
            EXPECT_EQ (layout->caption.getValue(), i < 2 ? "Play" : "Transport");
            EXPECT_EQ (layout->getLabelPosition(), LabelPosition::top);
            EXPECT_EQ (layout->layoutOptions.topMargin.getValue(), 4.0);
            EXPECT_EQ (layout->fontSize.getValue(), 13.0);
            EXPECT_EQ (layout->labelHeight.getValue(), 18);
        }

        auto* first = dynamic_cast<CommandDefaultWidget*> (dynamic_cast<LabelLayout*> (toolbar.stack->getWidget (0))->content.get());
        auto* second = dynamic_cast<CommandDefaultWidget*> (dynamic_cast<LabelLayout*> (toolbar.stack->getWidget (1))->content.get());
        ASSERT_NE (first, nullptr);
        ASSERT_NE (second, nullptr);
        EXPECT_EQ (first->getTarget(), owned);
        EXPECT_TRUE (first->ownsCommand());
        EXPECT_EQ (first->getCommandId(), 0);
        EXPECT_EQ (second->getTarget(), shared.get());
        EXPECT_FALSE (second->ownsCommand());
        EXPECT_EQ (second->getCommandId(), 4100);

        // The labelled menu keeps its button's look; the bare one draws a button background.
        auto* labelledMenu = dynamic_cast<OwnedMenuWidget*> (dynamic_cast<LabelLayout*> (toolbar.stack->getWidget (2))->content.get());
        auto* bareMenu = dynamic_cast<OwnedMenuWidget*> (toolbar.stack->getWidget (3));
        ASSERT_NE (labelledMenu, nullptr);
        ASSERT_NE (bareMenu, nullptr);
        EXPECT_NE (dynamic_cast<ToolbarTransportMenu*> (bareMenu->menu.get()), nullptr);
        EXPECT_TRUE (bareMenu->style->usesBackground.getValue());
    }

    EXPECT_TRUE (ownedGone) << "the toolbar's button owned the command";
    EXPECT_FALSE (sharedGone);
}

TEST_F (ToolbarTest, ACommandIsAddedByIdOnlyWhenTheServiceHasIt)
{
    // Static, so that the lookup below can use them without capturing anything.
    static ObjectCommand* known = nullptr;
    static int askedFor = 0;
    std::unique_ptr<ToolbarPlayCommand> command (makeToolbarTestObject<ToolbarPlayCommand> ("ToolbarPlayCommand"));
    known = command.get();

    // Keeps the installed lookup so that it can be put back. It knows no command 4200, so a later
    // hit on that id must come from the test's own lookup.
    const auto installed = Toolbar::currentServiceCommand.get();
    ASSERT_NE (installed, nullptr) << "the application library looks commands up in the current service";
    EXPECT_EQ (installed (4200), nullptr) << "no UI service runs here";

    const auto lookup = [] (int id) -> ObjectCommand* { askedFor = id; return id == 4200 ? known : nullptr; };
    Toolbar::currentServiceCommand.install (lookup);

    Toolbar toolbar;
    // The id is asked for, the answer is null, and so no widget is added.
    toolbar.addCommandById (4201);
    EXPECT_EQ (askedFor, 4201);
    EXPECT_EQ (toolbar.stack->getNumWidgets(), 0);

    toolbar.addCommandById (4200);
    // Restored before the assertions, which may leave the test early and would otherwise leave the
    // test's lookup in place for others.
    Toolbar::currentServiceCommand.install (installed);
    ASSERT_EQ (toolbar.stack->getNumWidgets(), 1);
    auto* layout = dynamic_cast<LabelLayout*> (toolbar.stack->getWidget (0));
    ASSERT_NE (layout, nullptr);
    auto* button = dynamic_cast<CommandDefaultWidget*> (layout->content.get());
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->getTarget(), command.get());
    EXPECT_EQ (button->getCommandId(), 4200);
    EXPECT_FALSE (button->ownsCommand()) << "the service keeps its command";
}

TEST_F (ToolbarTest, SetLabelPositionRightMovesOnlyTheLabelledItems)
{
    Toolbar toolbar;
    // Five items follow: 0 a labelled command, 1 a bare menu, 2 a labelled object, 3 a bare object
    // and 4 a separator. The indices below rely on this order.
    auto* command = makeToolbarTestObject<ToolbarPlayCommand> ("ToolbarPlayCommand");
    toolbar.addCommand (command);
    toolbar.addMenu (makeToolbarTestObject<ToolbarTransportMenu> ("ToolbarTransportMenu"), false);
    toolbar.addObject (&rig->gain, "Gain", true);
    toolbar.addObject (&rig->gain, {}, false);
    toolbar.addSeparator();
    toolbar.setBounds (0, 0, 600, 40);
    toolbar.initialize();

    // Called while the toolbar is shown, so the labels already laid out have to move and not just
    // those still to come.
    toolbar.setLabelPosition (LabelPosition::right);
    EXPECT_EQ (toolbar.getLabelPosition(), LabelPosition::right);

    std::vector<int> labelled;
    for (int i = 0; i < toolbar.stack->getNumWidgets(); ++i)
        if (auto* layout = dynamic_cast<LabelLayout*> (toolbar.stack->getWidget (i)))
        {
            labelled.push_back (i);
            EXPECT_EQ (layout->getLabelPosition(), LabelPosition::right) << i;

            // The label now sits to the right of the item's content.
            auto* label = layout->getLabel();
            ASSERT_NE (label, nullptr) << i;
            EXPECT_EQ (label->getRight(), layout->getWidth()) << i;
            EXPECT_EQ (layout->content->getComponent()->getX(), 0) << i;
        }

    EXPECT_EQ (labelled, std::vector<int> ({ 0, 2 }));
    EXPECT_NE (dynamic_cast<OwnedMenuWidget*> (toolbar.stack->getWidget (1)), nullptr);
    EXPECT_NE (dynamic_cast<ToolbarGainDefaultWidget*> (toolbar.stack->getWidget (3)), nullptr);

    // Items added later take the new position.
    toolbar.addObject (&rig->gain, "Later", true);
    // Five items were there before, at 0 to 4, so the new one is at index 5.
    EXPECT_EQ (dynamic_cast<LabelLayout*> (toolbar.stack->getWidget (5))->getLabelPosition(), LabelPosition::right);
    toolbar.deinitialize();
}

TEST_F (ToolbarTest, SpacersTakeTheFreeLengthAndClearTakesEveryItemOut)
{
    Toolbar toolbar;
    toolbar.addSpacer();
    toolbar.addSeparator();
    toolbar.addSpacer();

    int width = 0, height = 0;
    toolbar.computeDefaultSize (width, height);
    EXPECT_EQ (height, 18);
    // A spacer asks for 1 and the separator for 18, with the stack's margin of 4 between
    // neighbours: 28 in all. The height is that of the separator.
    EXPECT_EQ (width, 1 + 4 + 18 + 4 + 1);

    // Of 226, the separator takes 18 and the two margins 8. The 200 left over is shared by the two
    // spacers, 100 each, so the separator starts at 100 + 4 = 104.
    toolbar.setBounds (0, 0, 226, 30);
    toolbar.initialize();
    auto* first = toolbar.stack->getWidget (0);
    auto* separator = toolbar.stack->getWidget (1);
    auto* second = toolbar.stack->getWidget (2);
    EXPECT_EQ (first->getBoundsWidth(), 100);
    EXPECT_EQ (separator->getBoundsX(), 104);
    EXPECT_EQ (separator->getHeight(), 30);
    EXPECT_EQ (second->getBoundsWidth(), 100);

    // Turned upright, the same items stack from the top down.
    toolbar.setOrientation (StackLayout::vertical);
    // The two axes swap: the same 28 now add up along the height, and 18 is the width.
    EXPECT_TRUE (toolbar.stack->isVertical());
    toolbar.computeDefaultSize (width, height);
    EXPECT_EQ (width, 18);
    EXPECT_EQ (height, 1 + 4 + 18 + 4 + 1);

    // Turns null when the component is deleted. The plain separator pointer must not be used once
    // clear has been called.
    juce::Component::SafePointer<juce::Component> separatorComponent (separator->getComponent());
    toolbar.clear();
    EXPECT_EQ (toolbar.stack->getNumWidgets(), 0);
    EXPECT_EQ (separatorComponent.getComponent(), nullptr) << "cleared items go";
    EXPECT_EQ (toolbar.stack->getNumChildComponents(), 0);
    toolbar.deinitialize();
}

TEST_F (ToolbarTest, AFactoryWidgetFillsANewToolbarAppendedToTheLayout)
{
    StackLayout layout;
    std::unique_ptr<ToolbarProvidingWidget> provider (makeToolbarTestObject<ToolbarProvidingWidget> ("ToolbarProvidingWidget"));
    provider->ownerToName = rig.get();

    // The result is also an item of the layout, so the caller does not delete it.
    auto* toolbar = addToolbarFromFactory (*provider, layout);
    ASSERT_NE (toolbar, nullptr);
    ASSERT_EQ (layout.getNumWidgets(), 1);
    EXPECT_EQ (layout.getWidget (0), toolbar);
    EXPECT_EQ (toolbar->getLabelPosition(), Toolbar::bottom);
    ASSERT_EQ (toolbar->stack->getNumWidgets(), 1);
    EXPECT_NE (dynamic_cast<ToolbarSeparator*> (toolbar->stack->getWidget (0)), nullptr);
    // The toolbar is in the layout's list and yet has the rig as its parent, since the factory's
    // owner overrides the place it was added to.
    EXPECT_EQ (toolbar->getParent(), rig.get()) << "the factory named the owner";

    // Without an owner the toolbar stays the layout's; a widget that is no factory adds nothing.
    provider->ownerToName = nullptr;
    auto* plain = addToolbarFromFactory (*provider, layout);
    ASSERT_NE (plain, nullptr);
    EXPECT_NE (plain->getParent(), rig.get());
    EXPECT_NE (plain->getParent(), nullptr);

    ToolbarGainDefaultWidget notAFactory;
    // A widget that does not implement ToolbarFactory gives null and leaves the layout alone, so
    // its count stays at the two toolbars made before.
    EXPECT_EQ (addToolbarFromFactory (notAFactory, layout), nullptr);
    EXPECT_EQ (layout.getNumWidgets(), 2);

    // The toolbar whose parent is the rig goes before the rig does.
    layout.clearWidgets();
}

} // namespace
} // namespace flox::test
