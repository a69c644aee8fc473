/*
 * Checks how a drop of selected objects becomes a move, a clone or another registered command. A
 * drop goes to the DragAndDropCommands registry, which runs a lone applicable command at once and
 * offers several in a popup; the fixture answers that popup from choice. Moves and clones then go
 * through the paste behaviour of the nearest widget that has one, searching upwards from the drop
 * widget. The command counters are shared by the whole file, so the fixture clears them before
 * each test.
 */
#include "Flox/Command/DragAndDropCommands.h"
#include "Flox/Command/MoveOrCloneObjectDndCommand.h"
#include "Flox/Command/PasteBehavior.h"
#include "Flox/Command/Tests/CommandTestSupport.h"
#include "Flox/Core/DragDescription.h"
#include "Flox/Core/DropHandler.h"

namespace flox::test
{
namespace
{

/** What the test commands did. */
int numLinks = 0, numSecretRuns = 0, numOverridingRuns = 0;

/** A command that applies to any drop on a vector and counts its runs in counter. */
template <int* counter>
struct CountingDndCommand : DragAndDropCommand
{
    // Accepts everything, so whether such a command is offered depends only on the attributes of
    // its class.
    bool isAvailable (zek::ObjectSelection&, int, zek::Object*, zek::Object*, Widget*) override  { return true; }
    // The counter is a template argument, so each alias below is a type of its own with its own
    // count. A class object can then be registered for each one.
    void perform (zek::ExecutionContext&, zek::ObjectSelection&, int, zek::Object*, zek::Object*, Widget*) override  { ++*counter; }
};

using CmdLinkDndCommand = CountingDndCommand<&numLinks>;
using CmdSecretDndCommand = CountingDndCommand<&numSecretRuns>;
using CmdOverridingDndCommand = CountingDndCommand<&numOverridingRuns>;

// The source is the general Object class and several objects are allowed, so these commands
// compete with the built-in move on every vector drop the tests make.
const std::vector<std::pair<juce::String, juce::String>> anyDropOnVectors
    { { "source", "Object" }, { "target", "ObjectOwnedVector" }, { "multiSelection", "true" } };

// Works on a copy, so the shared list stays as it is for the other command classes.
std::vector<std::pair<juce::String, juce::String>> withAttribute (const char* name, const char* value)
{
    auto attributes = anyDropOnVectors;
    attributes.emplace_back (name, value);
    return attributes;
}

class CmdLinkDndCommandClass : public zek::CppClassOf<CmdLinkDndCommand, CmdLinkDndCommandClass>
{
public:
    CmdLinkDndCommandClass() : CppClassOf ({ "DragAndDropCommand", false, anyDropOnVectors }) {}
};

class CmdSecretDndCommandClass : public zek::CppClassOf<CmdSecretDndCommand, CmdSecretDndCommandClass>
{
public:
    CmdSecretDndCommandClass() : CppClassOf ({ "DragAndDropCommand", false, withAttribute ("secret", "true") }) {}
};

class CmdOverridingDndCommandClass : public zek::CppClassOf<CmdOverridingDndCommand, CmdOverridingDndCommandClass>
{
public:
    // The attribute names the command to be displaced. When both apply, the move is dropped from
    // the offer.
    CmdOverridingDndCommandClass() : CppClassOf ({ "DragAndDropCommand", false, withAttribute ("overrides", "MoveOrCloneObjectDndCommand") }) {}
};

/** A library of the given command classes, under its own name. */
template <class... Classes>
class DndCommandsLibrary : public zek::Library
{
public:
    DndCommandsLibrary (const char* libraryName, std::initializer_list<const char*> classNames) : name (libraryName)
    {
        // The fold over the comma operator runs from left to right, so the first name goes to the
        // first class and so on. The list must hold one name per class, in the same order.
        auto className = classNames.begin();
        (addClass<Classes> (*className++), ...);
    }

    // This body runs before the name member is destroyed, so getLibraryName still gives a valid
    // answer during undeclare().
    ~DndCommandsLibrary() override      { undeclare(); }

    juce::String getLibraryName() const override    { return name; }

private:
    juce::String name;
};

class DragAndDropCommandsTest : public CommandRecordTest
{
protected:
    DragAndDropCommandsTest()
    {
        // These are globals and keep their values from one test to the next within a process.
        numLinks = numSecretRuns = numOverridingRuns = 0;
        fill (record->items, { "a", "b", "c", "d", "e" });
        fill (record->others, { "x", "y" });
        pasteWidget = make<CmdPasteWidget> ("CmdPasteWidget");

        // The drop lands on a plain widget inside the one that takes pastes.
        dropWidget = make<CmdPlainWidget> ("CmdPlainWidget");
        // The parent link is what makes pasting possible here: CmdPlainWidget takes no pastes
        // itself, so the search has to climb to pasteWidget.
        dropWidget->setParent (pasteWidget);

        DragAndDropCommands::showChoiceMenu = [this] (juce::PopupMenu& menu)
        {
            // The menu is described at once because it is only lent for the call. The value
            // returned is the item ID picked, with 0 meaning that the popup was dismissed.
            shownMenus.push_back (describe (menu));
            return choice;
        };
    }

    ~DragAndDropCommandsTest() override
    {
        // The callback captures this fixture, so it must be cleared before the fixture goes.
        DragAndDropCommands::showChoiceMenu = nullptr;
        juce::ModifierKeys::currentModifiers = {};

        for (auto& libraryName : addedLibraries)
            zek::TopLevelLibrary::getInstance()->removeLibrary (libraryName);
    }

    template <class... Classes>
    void addCommands (const char* libraryName, std::initializer_list<const char*> classNames)
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<DndCommandsLibrary<Classes...>> (libraryName, classNames));
        // The name is remembered so that the destructor can remove the library again, whichever
        // commands a test added.
        addedLibraries.add (libraryName);
    }

    /** The items' texts, orange ones marked with "*". */
    static juce::StringArray describe (juce::PopupMenu& menu)
    {
        juce::StringArray texts;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            auto& entry = it.getItem();
            // Each entry reads as its ID, a colon and its text, so an orange item called "Link"
            // with ID 2 becomes "2:Link*".
            texts.add (juce::String (entry.itemID) + ":" + entry.text
                       + (entry.colour == juce::Colour (0xffffa500) ? "*" : ""));
        }

        return texts;
    }

    DragAndDropCommands& registry()     { return *DragAndDropCommands::getInstance(); }

    /** Drops the elements at indexes of source onto target after preceding, on widget. */
    bool drop (zek::ObjectOwnedVector& source, std::initializer_list<int> indexes, int flags,
               zek::ObjectOwnedVector& target, zek::Object* preceding, Widget* widget)
    {
        zek::ObjectSelection selection;
        select (selection, source, indexes);
        return performDrop (registry(), selection, flags, &target, preceding, widget);
    }

    bool canDropOn (zek::ObjectOwnedVector& source, std::initializer_list<int> indexes, int flags,
                    zek::ObjectOwnedVector& target, Widget* widget)
    {
        zek::ObjectSelection selection;
        select (selection, source, indexes);
        return registry().canDrop (selection, flags, &target, nullptr, widget);
    }

    static constexpr int ctrl = DragAndDropCommand::controlFlag, alt = DragAndDropCommand::altFlag;

    CmdPasteWidget* pasteWidget = nullptr;
    CmdPlainWidget* dropWidget = nullptr;
    std::vector<juce::StringArray> shownMenus;
    // Item IDs start at 1, so the initial 0 dismisses any popup until a test picks something.
    int choice = 0;
    juce::StringArray addedLibraries;
};

/** Keeps the names of the sections entered. */
struct SectionsView : zek::ExecutionContextView
{
    // The names go into the caller's list, because the context takes ownership of the view itself
    // and the test could not easily read them from there.
    explicit SectionsView (juce::StringArray& list) : sections (list) {}
    void enterSection (const juce::String& name) override   { sections.add (name); }
    juce::StringArray& sections;
};

TEST_F (DragAndDropCommandsTest, MovesIntoAnotherVectorThroughThePasteBehaviourOfTheDropWidget)
{
    juce::StringArray sections;
    service->getExecutionContext().addView (std::make_unique<SectionsView> (sections));

    EXPECT_TRUE (canDropOn (record->items, { 0, 1 }, 0, record->others, dropWidget));
    // Elements 0 and 1 are dropped after "x", so they come to lie between "x" and "y" in their old
    // order.
    EXPECT_TRUE (drop (record->items, { 0, 1 }, 0, record->others, record->others.getElement (0), dropWidget));

    EXPECT_EQ (names (record->items), "c d e");
    EXPECT_EQ (names (record->others), "x a b y");
    EXPECT_EQ (record->others.getElement (1)->getParent(), &record->others);
    // The step speaks of the record that owns the vector, while the section name checked below
    // speaks of the vector itself and of the preceding object.
    EXPECT_EQ (steps(), juce::StringArray ({ "Move a and b into " + record->getName() }));
    EXPECT_TRUE (shownMenus.empty());
    EXPECT_TRUE (sections.contains ("DnD Command Move object a and b => " + record->others.getName() + " (after x)"))
        << sections.joinIntoString (" | ");
}

TEST_F (DragAndDropCommandsTest, AnObjectMovesOutOfTheOwnedPointerThatHeldIt)
{
    record->holder.set (newItem ("held"), false);
    auto* held = record->holder.get();
    zek::ObjectSelection selection;
    selection.add (held, false);

    // The drop helper selects from vectors only, so an object held by a pointer goes to
    // performDrop directly. The preceding object is "y" at index 1, which puts the new one at
    // index 2.
    performDrop (registry(), selection, 0, &record->others, record->others.getElement (1), dropWidget);

    EXPECT_EQ (record->holder.get(), nullptr);
    EXPECT_EQ (names (record->others), "x y held");
    // The very same object must arrive: a move changes the owner and makes no copy.
    EXPECT_EQ (record->others.getElement (2), held);
    EXPECT_EQ (held->getParent(), &record->others);
}

TEST_F (DragAndDropCommandsTest, NothingHappensWithoutAPasteBehaviourOrWithAlt)
{
    auto* plainOnly = make<CmdPlainWidget> ("CmdPlainWidget");

    struct Case { int flags; Widget* widget; const char* why; };
    const Case cases[] =
    {
        { 0, plainOnly, "no widget up the chain takes pastes" },
        { 0, nullptr, "no widget at all" },
        { alt, dropWidget, "alt offers neither move nor clone" },
        { alt | ctrl, dropWidget, "alt with ctrl neither" },
    };

    for (auto& c : cases)
    {
        // Both the question and the drop itself are tried, so a refusal has to hold even when a
        // caller performs the drop without asking first.
        EXPECT_FALSE (canDropOn (record->items, { 0 }, c.flags, record->others, c.widget)) << c.why;
        EXPECT_FALSE (drop (record->items, { 0 }, c.flags, record->others, nullptr, c.widget)) << c.why;
    }

    // Read-only targets and objects of two containers are not moved either.
    EXPECT_FALSE (canDropOn (record->items, { 0 }, 0, record->locked, dropWidget));
    zek::ObjectSelection mixed;
    mixed.add (record->items.getElement (0), false);
    mixed.add (record->others.getElement (0), false);
    EXPECT_FALSE (registry().canDrop (mixed, 0, &record->items, nullptr, dropWidget));
    // Dropped in spite of the refusal above; the names and the empty history below show that
    // neither container changed.
    performDrop (registry(), mixed, 0, &record->items, nullptr, dropWidget);

    EXPECT_EQ (names (record->items), "a b c d e");
    EXPECT_EQ (names (record->others), "x y");
    EXPECT_TRUE (steps().isEmpty());
}

TEST_F (DragAndDropCommandsTest, ReorderingPastThemselvesKeepsTheirOrder)
{
    // The target position shifts as the objects leave: "d" is at index 3 before the move and at 0
    // once a, b and c are out. Inserting at the old index 4 would overshoot, so the place has to
    // follow "d" and the result is "d a b c e".
    EXPECT_TRUE (drop (record->items, { 0, 1, 2 }, 0, record->items, record->items.getElement (3), dropWidget));
    EXPECT_EQ (names (record->items), "d a b c e");
    EXPECT_EQ (steps(), juce::StringArray ({ "Move a, b and c" }));

    // To the front: no preceding object.
    EXPECT_TRUE (drop (record->items, { 4 }, 0, record->items, nullptr, dropWidget));
    EXPECT_EQ (names (record->items), "e d a b c");
}

TEST_F (DragAndDropCommandsTest, CtrlClonesAndCopiesDroppedAfterThemselvesFollowTheirOriginals)
{
    // The keyboard state is made to agree with the ctrl flag that is passed to each drop below.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    EXPECT_TRUE (drop (record->items, { 0, 1 }, ctrl, record->others, record->others.getElement (1), dropWidget));
    EXPECT_EQ (names (record->items), "a b c d e");
    EXPECT_EQ (names (record->others), "x y a b");
    // The element after "y" must be a new object, since the original "a" is still in items.
    EXPECT_NE (record->others.getElement (2), record->items.getElement (0));

    // d dropped right after itself: the copy goes right after it, as it does for objects from
    // several containers, each after its original.
    EXPECT_TRUE (drop (record->items, { 3 }, ctrl, record->items, record->items.getElement (3), dropWidget));
    EXPECT_EQ (names (record->items), "a b c d d e");

    zek::ObjectSelection mixed;
    mixed.add (record->items.getElement (0), false);
    mixed.add (record->others.getElement (0), false);
    // The target is others with no preceding object, yet the copy of "a" goes into items, right
    // after "a". With originals from several containers each copy stays beside its own original,
    // so "x" is the only one copied in others.
    performDrop (registry(), mixed, ctrl, &record->others, nullptr, dropWidget);
    EXPECT_EQ (names (record->items), "a a b c d d e");
    EXPECT_EQ (names (record->others), "x x y a b");

    const auto history = steps();
    ASSERT_EQ (history.size(), 3);
    EXPECT_EQ (history[0], "Clone a and b");
    EXPECT_EQ (history[1], "Clone d");
    EXPECT_EQ (history[2], "Clone a and x");
}

TEST_F (DragAndDropCommandsTest, ObjectsPastedRightAfterThemselvesAreClonedInPlace)
{
    auto* a = record->items.getElement (0);
    auto* b = record->items.getElement (1);
    zek::ObjectSelection selection;
    select (selection, record->items, { 0, 1 });

    // Two targets, one just after a and one just after b: each copy follows its original.
    const PasteTargets afterThemselves { { dropWidget, &record->items, 1 }, { dropWidget, &record->items, 2 } };
    EXPECT_TRUE (pasteWidget->canPaste (selection, true, afterThemselves));
    EXPECT_FALSE (pasteWidget->canPaste (selection, false, afterThemselves)) << "a move goes to one place only";

    pasteWidget->paste (selection, true, afterThemselves);
    ASSERT_EQ (names (record->items), "a a b b c d e");
    // Both originals keep their identity and the copies sit at indexes 1 and 3. The second target
    // says 2, but the copy of "a" has pushed "b" to index 2 by then, so b's copy belongs at 3.
    EXPECT_EQ (record->items.getElement (0), a);
    EXPECT_EQ (record->items.getElement (2), b);
    EXPECT_NE (record->items.getElement (3), b);
}

TEST_F (DragAndDropCommandsTest, SeveralCommandsAreOfferedInAPopupWithSecretOnesInOrange)
{
    // The names are listed in the order of the template arguments, as the library pairs them by
    // position.
    addCommands<CmdLinkDndCommandClass, CmdSecretDndCommandClass> ("DndExtrasTest", { "CmdLinkDndCommand", "CmdSecretDndCommand" });
    const auto moveCaption = juce::String ("Move object");
    const auto linkCaption = zek::findClass ("CmdLinkDndCommand")->getName();
    const auto secretCaption = zek::findClass ("CmdSecretDndCommand")->getName();

    // Without Ctrl+Alt: move and link, the secret one left out; dismissing the popup runs nothing.
    EXPECT_TRUE (drop (record->items, { 0 }, 0, record->others, nullptr, dropWidget));
    ASSERT_EQ (shownMenus.size(), 1u);
    // IDs are given out after filtering: the secret command takes no number, so move is 1 and link
    // is 2. The drop itself returned true although the popup was dismissed.
    EXPECT_EQ (shownMenus[0], juce::StringArray (juce::String ("1:" + moveCaption), juce::String ("2:" + linkCaption)));
    EXPECT_EQ (names (record->others), "x y");
    EXPECT_EQ (numLinks, 0);

    // Picking the second item runs it.
    choice = 2;
    EXPECT_TRUE (drop (record->items, { 0 }, 0, record->others, nullptr, dropWidget));
    EXPECT_EQ (numLinks, 1);

    // Ctrl+Alt: move is out (alt), the secret command is in, drawn in orange.
    EXPECT_TRUE (drop (record->items, { 0 }, ctrl | alt, record->others, nullptr, dropWidget));
    ASSERT_EQ (shownMenus.size(), 3u);
    EXPECT_EQ (shownMenus[2], juce::StringArray (juce::String ("1:" + linkCaption), juce::String ("2:" + secretCaption + "*")));
    // The choice is still 2 from the step before, but in this menu the second item is the secret
    // command, so that one runs and numLinks does not come into it.
    EXPECT_EQ (numSecretRuns, 1);
    EXPECT_EQ (names (record->others), "x y");
}

TEST_F (DragAndDropCommandsTest, AnOverridingCommandRunsWithoutAPopup)
{
    addCommands<CmdOverridingDndCommandClass> ("DndOverrideTest", { "CmdOverridingDndCommand" });

    EXPECT_TRUE (drop (record->items, { 0 }, 0, record->others, nullptr, dropWidget));
    // The move would apply as well, and two commands would normally open a popup. Once the
    // override has removed it a single command is left, which runs straight away and leaves the
    // items where they were.
    EXPECT_TRUE (shownMenus.empty());
    EXPECT_EQ (numOverridingRuns, 1);
    EXPECT_EQ (names (record->others), "x y");
}

TEST_F (DragAndDropCommandsTest, TheDropHandlerReadsTheToolkitsModifiers)
{
    zek::ObjectSelection selection;
    select (selection, record->items, { 4 });

    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::altModifier);
    // The free functions take no flags, so the modifiers set just above are their only source.
    // They are qualified with flox:: to make clear that the handler's own entry points are meant
    // and not the fixture's helpers.
    EXPECT_FALSE (flox::canDrop (selection, DragDescription::moveKind, record->items, nullptr, dropWidget));

    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    EXPECT_TRUE (flox::performDrop (selection, DragDescription::moveKind, record->items, nullptr, dropWidget));
    // Ctrl makes it a clone and the null preceding object puts it first, so "e" now stands at both
    // ends.
    EXPECT_EQ (names (record->items), "e a b c d e");
}

TEST_F (DragAndDropCommandsTest, TheCommandLibraryRegistersTheMoveCommandAndInstallsTheHandler)
{
    EXPECT_EQ (DropHandler::getInstance(), DragAndDropCommands::getInstance());
    ASSERT_EQ (registry().getNumInstances(), 1);
    EXPECT_NE (dynamic_cast<MoveOrCloneObjectDndCommand*> (registry().getInstanceAt (0)), nullptr);

    // Removing the library must undo both effects of adding it: the installed drop handler and the
    // registry instance.
    zek::TopLevelLibrary::getInstance()->findLibrary ("Flox")->removeLibrary ("Command");
    EXPECT_EQ (DropHandler::getInstance(), nullptr);
    // Asked through the accessor that does not create, so that the check cannot bring a new
    // registry to life.
    EXPECT_EQ (DragAndDropCommands::getInstanceWithoutCreating(), nullptr);
}

} // namespace
} // namespace flox::test
