/*
 * Checks a combo box that chooses the object a weak pointer names, from candidates supplied by a
 * derived class. The chooser used here passes on what a test puts into its offered list; the base
 * class makes numbered items of it, and selecting a number sets the pointer to that item's object
 * as an undoable step. The pointers and lamps belong to a holder that is the root of a recorded
 * space. The tests change the pointer, the offer or a lamp's label, then compare the menu, the box
 * text, painted pixels or undo steps. After changing the offer of a chooser in use they call
 * refreshItems or set a target.
 */
#include "Flox/ValueWidget/ComboBoxWeakPointerWidget.h"
#include "Flox/ValueWidget/Tests/ChoiceWidgetTestSupport.h"
#include "Zek/Atomic/NameableObject.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <gtest/gtest.h>

namespace flox::test
{
namespace
{
//==============================================================================
/** A candidate with a name and a colour label (black: none). */
class TintLamp : public zek::NameableObject
{
public:
    TintLamp()      { colorLabel.setParent (this); }

    zek::Color colorLabel;
};

/** The candidates, one object without colour label, one spare that can be deleted, and the
    pointers: "pick" names an empty entry, "bare" does not. */
class LampHolder : public zek::Object
{
public:
    // The lamp stray is left out of the offers in these tests: it serves the case of a pointer
    // that names an object outside the list.
    TintLamp lampA, lampB, lampC, stray;
    zek::NameableObject plain;
    // Owned through a pointer, unlike the other lamps, so that a test can delete it while the
    // holder lives on.
    zek::OwnedPointer<TintLamp> spare;
    zek::ObjectWeakPointer pick, bare;
};

/** The chooser of the tests: offers what the test puts in offered. Counts its paintings. */
class LampChooser : public ComboBoxWeakPointerWidget
{
public:
    // A text with an object is an item, a text without one a heading, and an entry with neither a
    // separator.
    std::vector<Choice> offered;
    bool offersEmpty = true;
    int paints = 0;

    // Appends to the list and leaves alone what it already holds.
    void collectChoices (std::vector<Choice>& list) override   { list.insert (list.end(), offered.begin(), offered.end()); }
    bool offersEmptyChoice() override                           { return offersEmpty; }
    void paint (juce::Graphics& g) override                     { ++paints; ComboBoxWeakPointerWidget::paint (g); }
};

struct TintLampClass : zek::CppClassOf<TintLamp, TintLampClass>
{
    TintLampClass() : CppClassOf ({ "NameableObject", false, {}, { ZEK_VARIABLE (TintLamp, colorLabel, "Color", false) } }) {}
};

// The empty entry depends on the textWhenEmpty attribute, which only pick declares. Its value is
// written as a quoted literal, hence the quotes inside the string.
struct LampHolderClass : zek::CppClassOf<LampHolder, LampHolderClass>
{
    LampHolderClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (LampHolder, lampA, "TintLamp", false),
        ZEK_VARIABLE (LampHolder, lampB, "TintLamp", false),
        ZEK_VARIABLE (LampHolder, lampC, "TintLamp", false),
        ZEK_VARIABLE (LampHolder, stray, "TintLamp", false),
        ZEK_VARIABLE (LampHolder, plain, "NameableObject", false),
        ZEK_VARIABLE (LampHolder, spare, "OwnedPointer(TintLamp)", false),
        ZEK_VARIABLE (LampHolder, pick, "ObjectWeakPointer", false, { { "textWhenEmpty", "\"None\"" } }),
        ZEK_VARIABLE (LampHolder, bare, "ObjectWeakPointer", false) } }) {}
};

struct LampChooserClass : zek::CppClassOf<LampChooser, LampChooserClass>
{
    LampChooserClass() : CppClassOf ({ "ComboBoxWeakPointerWidget", false }) {}
};

class WeakPointerChoiceTestLibrary : public zek::Library
{
public:
    WeakPointerChoiceTestLibrary()              { addRegistrations (rows); }
    ~WeakPointerChoiceTestLibrary() override    { undeclare(); removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "WeakPointerChoiceTests"; }

private:
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<TintLampClass>       ("TintLamp"),
        zek::registerClass<LampHolderClass>     ("LampHolder"),
        zek::registerClass<LampChooserClass>    ("LampChooser"),
    };
};

/** The box's list as the popup shows it: "==" and a heading, "---" a separator, an item's text and
    "#id", "*" when ticked; blank-separated. */
juce::String describeLampMenu (TreeStructuredComboBox& box)
{
    juce::StringArray entries;

    // Asks the box to build its menu, so the list can be read without opening a popup.
    const auto menu = box.createTreeMenu();

    // Walks the top level only; the iterator does not enter submenus unless told to. With Beta
    // chosen, the lamps come out as "Alpha#2 Beta#3* --- Gamma#5".
    for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
    {
        const auto& item = items.getItem();

        if (item.isSeparator)
            entries.add ("---");
        else if (item.isSectionHeader)
            entries.add ("==" + item.text);
        else
            entries.add (item.text + "#" + juce::String (item.itemID) + (item.isTicked ? "*" : ""));
    }

    return entries.joinIntoString (" ");
}

//==============================================================================
/** A lamp holder as the root of a space that records transactions, three named lamps (Alpha red,
    Beta without label, Gamma blue) and a spare, and "pick" pointing at Beta. */
class ComboBoxWeakPointerWidgetTest : public ChoiceWidgetTest
{
protected:
    ComboBoxWeakPointerWidgetTest()
    {
        // The library comes first, because findClass needs it to create the holder and the spare
        // lamp.
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<WeakPointerChoiceTestLibrary>());
        holder = dynamic_cast<LampHolder*> (zek::findClass ("LampHolder")->createObject());
        // Filled before the table below, which takes the address of the spare lamp.
        holder->spare.set (dynamic_cast<TintLamp*> (zek::findClass ("TintLamp")->createObject()), false);
        service->space.setRootObject (holder, true);

        const struct { TintLamp* lamp; const char* name; juce::Colour colour; } lamps[] =
        {
            { &holder->lampA,      "Alpha", juce::Colour (0xffff0000) },
            { &holder->lampB,      "Beta",  juce::Colour (0xff000000) },
            { &holder->lampC,      "Gamma", juce::Colour (0xff0000ff) },
            { holder->spare.get(), "Spare", juce::Colour (0xff00ff00) },
        };

        for (auto& l : lamps)
        {
            l.lamp->name.setValue (l.name, zek::Notify::no);
            l.lamp->colorLabel.setColour (l.colour);
        }

        holder->plain.name.setValue ("Plain", zek::Notify::no);
        holder->pick.set (&holder->lampB, false);
        // Clears the history last, so that the tests count only the steps they cause themselves.
        service->history.clear ("Open");
    }

    ~ComboBoxWeakPointerWidgetTest() override
    {
        // Closes a menu that a failed test may have left open and lets its messages run, before
        // the widgets go.
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages (20);

        // The widgets are released here, newest first, and not left to the base fixture: its
        // destructor runs later, when the chooser's class is already removed with the library.
        for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
            (*it)->releaseReference (true);

        // Leaves the base fixture nothing to release a second time.
        widgets.clear();
        // The test's root goes while its classes exist.
        service->space.disableTransactions();
        // Transactions are switched off before this, so that taking the root away is not recorded.
        service->space.clear();
        auto* topLevel = zek::TopLevelLibrary::getInstance();
        // Done while the library's classes still exist, since default objects may have been made
        // from them.
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary ("WeakPointerChoiceTests");
    }

    /** A chooser on target offering: a heading, Alpha, Beta, a separator, Gamma; shown at 160 x 24. */
    LampChooser* makeChooser (zek::Object* target, bool offersEmpty = true)
    {
        // Made without being shown: the offer has to be in place before showWidget, so that the
        // list is right from the start. A failed creation is returned as null for the caller to
        // check.
        auto* chooser = make<LampChooser> ("LampChooser", target, false);

        if (chooser != nullptr)
        {
            chooser->offersEmpty = offersEmpty;
            chooser->offered = { { "Lamps", nullptr }, { "Alpha", &holder->lampA }, { "Beta", &holder->lampB },
                                 { {}, nullptr }, { "Gamma", &holder->lampC } };
            showWidget (*chooser, 160, 24);
        }

        return chooser;
    }

    LampHolder* holder = nullptr;
};

//==============================================================================
TEST_F (ComboBoxWeakPointerWidgetTest, TheListHasHeadingsSeparatorsColoursAndEndsWithTheEmptyEntry)
{
    auto* chooser = makeChooser (&holder->pick);
    ASSERT_NE (chooser, nullptr);
    auto* box = chooser->getContentComponent();
    ASSERT_NE (box, nullptr);

    // The ids are positions in the list of choices, counted from 1, and headings and separators
    // use one up as well: Lamps 1, Alpha 2, Beta 3, the separator 4, Gamma 5, None 6. The
    // separator before None is added by the menu and takes no number, so getChoices has six
    // entries: the five offered and the empty one.
    EXPECT_EQ (describeLampMenu (*box), "==Lamps Alpha#2 Beta#3* --- Gamma#5 --- None#6");
    // Closed, the box shows the chosen object's name, not the text its item has in the list.
    EXPECT_EQ (box->getText(), "Lamp B");
    EXPECT_EQ (box->getChosenId(), 3);
    EXPECT_EQ (chooser->getChoices().size(), 6u);

    // The item colours: the label's, else (black label, or the empty entry) the label text colour.
    const auto textColour = chooser->findColour (juce::Label::textColourId);
    // Reading a text that is not in the map yields a transparent colour, so a missing Alpha or
    // Gamma fails the comparison below. Entries with id 0 are skipped, as they cannot be chosen.
    std::map<juce::String, juce::Colour> colours;

    for (juce::PopupMenu::MenuItemIterator items (*box->getRootMenu()); items.next();)
        if (items.getItem().itemID != 0)
            colours[items.getItem().text] = items.getItem().colour;

    EXPECT_EQ (colours["Alpha"], juce::Colour (0xffff0000));
    EXPECT_EQ (colours["Beta"], textColour);
    EXPECT_EQ (colours["Gamma"], juce::Colour (0xff0000ff));
    EXPECT_EQ (colours["None"], textColour);
}

TEST_F (ComboBoxWeakPointerWidgetTest, TheEmptyEntryAndTheTextShownFollowThePointerAndTheDeclaration)
{
    // The empty entry needs the pointer's empty text, and beyond that either the chooser's offer
    // or a pointer that is null now: in the third case None appears although it is not offered.
    // Without the text it stays away even when offered, and the box shows "<No selection>". An
    // object outside the list leaves every item unticked, yet the box shows its text. That text
    // follows the holder's fields here, so lampC gives "Lamp C" although its item reads "Gamma".
    const struct Case
    {
        const char* label;
        zek::ObjectWeakPointer LampHolder::* pointer;
        zek::Object* (*pointed) (LampHolder&);
        bool offersEmpty;
        const char* menu;
        const char* text;
    } cases[] =
    {
        { "set, offered",            &LampHolder::pick, [] (LampHolder& h) -> zek::Object* { return &h.lampC; }, true,
          "==Lamps Alpha#2 Beta#3 --- Gamma#5* --- None#6", "Lamp C" },
        { "set, offered only null",  &LampHolder::pick, [] (LampHolder& h) -> zek::Object* { return &h.lampC; }, false,
          "==Lamps Alpha#2 Beta#3 --- Gamma#5*", "Lamp C" },
        { "null, offered only null", &LampHolder::pick, [] (LampHolder&) -> zek::Object* { return nullptr; }, false,
          "==Lamps Alpha#2 Beta#3 --- Gamma#5 --- None#6*", "None" },
        { "null, no empty text",     &LampHolder::bare, [] (LampHolder&) -> zek::Object* { return nullptr; }, true,
          "==Lamps Alpha#2 Beta#3 --- Gamma#5", "<No selection>" },
        { "not among the choices",   &LampHolder::pick, [] (LampHolder& h) -> zek::Object* { return &h.stray; }, true,
          "==Lamps Alpha#2 Beta#3 --- Gamma#5 --- None#6", "Stray" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // The case stores which member to use, and this applies it to the holder of the current
        // test.
        auto& pointer = holder->*c.pointer;
        pointer.set (c.pointed (*holder), true);
        auto* chooser = makeChooser (&pointer, c.offersEmpty);
        ASSERT_NE (chooser, nullptr);
        auto* box = chooser->getContentComponent();

        EXPECT_EQ (describeLampMenu (*box), c.menu);
        EXPECT_EQ (box->getText(), c.text);
    }

    // A pointer moved from outside, and a widget repointed to another pointer: the list follows.
    auto* chooser = makeChooser (&holder->pick);
    // No refresh is called: the chooser has to notice the change of its pointer by itself.
    holder->pick.set (&holder->lampA, true);
    EXPECT_EQ (describeLampMenu (*chooser->getContentComponent()), "==Lamps Alpha#2* Beta#3 --- Gamma#5 --- None#6");
    holder->bare.set (&holder->lampB, true);
    // The new target declares no empty text, so None leaves the list together with the separator
    // before it.
    chooser->setTarget (&holder->bare, true);
    EXPECT_EQ (describeLampMenu (*chooser->getContentComponent()), "==Lamps Alpha#2 Beta#3* --- Gamma#5");

    // Nothing to choose from: the empty entry alone, without a separator before it.
    chooser->offered.clear();
    // The pointer still names lampA, which is no longer offered, so the only entry is not ticked.
    // Numbering starts at 1 again.
    chooser->setTarget (&holder->pick, true);
    EXPECT_EQ (describeLampMenu (*chooser->getContentComponent()), "None#1");
    EXPECT_TRUE (steps().isEmpty()) << "showing the value writes nothing: " << steps().joinIntoString ("|");
}

TEST_F (ComboBoxWeakPointerWidgetTest, APickSetsThePointerAsOneUndoableStepAndTheEmptyEntryClearsIt)
{
    auto* chooser = makeChooser (&holder->pick);
    ASSERT_NE (chooser, nullptr);
    auto* box = chooser->getContentComponent();

    // The synchronous notification runs the box's change handler before the call returns, so the
    // pointer can be checked right away.
    box->setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (holder->pick.get(), &holder->lampC);
    box->setSelectedId (6, juce::sendNotificationSync);
    EXPECT_EQ (holder->pick.get(), nullptr);
    // The steps name the choice by its text in the list, "Gamma", where the closed box would show
    // "Lamp C".
    EXPECT_EQ (steps().joinIntoString ("|"), "Set Lamp Holder Pick to Gamma|Set Lamp Holder Pick to None");
    EXPECT_EQ (box->getText(), "None");

    // Refreshing again, as before a popup, writes nothing.
    chooser->refreshItems();
    // Filling the list selects the current item again, and that must not count as a pick.
    chooser->refreshItems();
    EXPECT_EQ (steps().size(), 2);

    // A candidate deleted while the list is open is not assigned when picked.
    chooser->offered.push_back ({ "Spare", holder->spare.get() });
    chooser->refreshItems();
    ASSERT_EQ (describeLampMenu (*box), "==Lamps Alpha#2 Beta#3 --- Gamma#5 Spare#6 --- None#7*");
    // Deletes the lamp without a refresh, so item 6 still stands for it. The pointer was null
    // before the pick too, so it is the unchanged number of steps that shows nothing was written.
    holder->spare.set (nullptr, true);
    box->setSelectedId (6, juce::sendNotificationSync);
    EXPECT_EQ (holder->pick.get(), nullptr);
    EXPECT_EQ (steps().size(), 2);
}

TEST_F (ComboBoxWeakPointerWidgetTest, TheTintLeavesTheRight16PixelsIsAtAlpha04AndNoneForBlackOrNoLabel)
{
    auto* chooser = makeChooser (&holder->pick);
    ASSERT_NE (chooser, nullptr);
    chooser->background.set (nullptr, false);     // the widget's own tint alone

    const auto paintWidget = [chooser]
    {
        juce::Image image (juce::Image::ARGB, chooser->getWidth(), chooser->getHeight(), true);
        juce::Graphics g (image);
        // Calls paint alone, which leaves out child components, so the box inside does not cover
        // the tint. The image starts out transparent, and an alpha of 0 therefore means that
        // nothing was painted there.
        chooser->paint (g);
        return image;
    };

    holder->pick.set (&holder->lampA, true);
    auto image = paintWidget();
    // Of the 160 pixels, 144 are tinted. The samples at 0, 72 and 143 are the first, a middle and
    // the last tinted column; 144 and 159 are the ends of the free part.
    const int tintedWidth = 160 - ComboBoxWeakPointerWidget::untintedWidth;

    for (int x : { 0, tintedWidth / 2, tintedWidth - 1 })
    {
        const auto pixel = image.getPixelAt (x, 12);
        // An alpha of 0.4 is 0.4 * 255 = 102. The image stores colours multiplied by their alpha,
        // so reading them back can round, and red gets some room below 255.
        EXPECT_NEAR (pixel.getAlpha(), 102, 1) << x;
        EXPECT_GE (pixel.getRed(), 250) << x;
        EXPECT_EQ (pixel.getBlue(), 0) << x;
    }

    for (int x : { tintedWidth, 159 })
        EXPECT_EQ (image.getPixelAt (x, 12).getAlpha(), 0) << x;

    // Black label, no colour label, no object: nothing is tinted.
    const struct Case { const char* label; std::function<void()> setUp; } cases[] =
    {
        { "black label", [this] { holder->lampA.colorLabel.setColour (juce::Colours::black); } },
        { "no label",    [this] { holder->pick.set (&holder->plain, true); } },
        { "null",        [this] { holder->pick.set (nullptr, true); } },
    };

    for (auto& c : cases)
    {
        c.setUp();
        image = paintWidget();
        EXPECT_EQ (image.getPixelAt (4, 12).getAlpha(), 0) << c.label;
        EXPECT_EQ (image.getPixelAt (tintedWidth / 2, 12).getAlpha(), 0) << c.label;
    }
}

TEST_F (ComboBoxWeakPointerWidgetTest, AChangeOfThePointedObjectsColourRepaintsTheWidget)
{
    // Set before the chooser exists, so that its first painting already reads the label of lampA.
    holder->pick.set (&holder->lampA, false);
    auto* chooser = makeChooser (&holder->pick);
    ASSERT_NE (chooser, nullptr);

    // Paintings are counted as the message loop delivers them, which needs a visible component on
    // the desktop.
    chooser->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    chooser->juce::Component::setVisible (true);
    const auto pumpUntilPainted = [chooser]
    {
        // Waits two seconds at most and reports whether a painting came, so a missing repaint
        // fails the test instead of hanging it.
        const auto end = juce::Time::getMillisecondCounter() + 2000;

        while (chooser->paints == 0 && juce::Time::getMillisecondCounter() < end)
            pumpMessages (5);

        return chooser->paints > 0;
    };

    ASSERT_TRUE (pumpUntilPainted()) << "never painted";
    // Lets paintings left over from showing the widget arrive before the count is reset. A late
    // one would otherwise pass for the repaint under test.
    pumpMessages (50);
    chooser->paints = 0;

    // The lamp is not the widget's target: only what its painting read brings it back.
    holder->lampA.colorLabel.setColour (juce::Colour (0xff00ff00));
    EXPECT_TRUE (pumpUntilPainted());
    chooser->removeFromDesktop();
}

TEST_F (ComboBoxWeakPointerWidgetTest, TheClassIsAbstractAndDeclaresTheComboVariables)
{
    auto* cls = zek::findClass ("ComboBoxWeakPointerWidget");
    ASSERT_NE (cls, nullptr);
    EXPECT_TRUE (cls->isAbstract());
    // An abstract class creates no object, which is why the variables below are read from the
    // derived LampChooser.
    EXPECT_EQ (cls->createObject(), nullptr);
    EXPECT_EQ (cls->getBaseClass(), zek::findClass ("ValueWidget(ObjectWeakPointer)"));

    auto* chooser = make<LampChooser> ("LampChooser", &holder->pick, false);
    ASSERT_NE (chooser, nullptr);
    // Compares addresses: the declared name has to lead to the member itself, not to another value
    // with the same content.
    EXPECT_EQ (chooser->findVariable ("prefixSeparators"), &chooser->prefixSeparators);
    EXPECT_EQ (chooser->findVariable ("italic"), &chooser->italic);
    EXPECT_EQ (chooser->prefixSeparators.getValue(), "/");
    EXPECT_FALSE (chooser->italic.getValue());
}

} // namespace
} // namespace flox::test
