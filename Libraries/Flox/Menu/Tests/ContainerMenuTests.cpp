/*
 * Checks the context menus of owned vectors and selections, and of their members, against a small
 * set of test classes. A library registers those classes, and the fixture makes one record whose
 * vectors differ in element class or in declaration. Each menu is filled through an
 * ObjectMenuBuilder and its popup compared as one line of text: "--" is a separator, "(off)" a
 * dimmed entry, and square brackets hold a sub-menu. To run an entry, a test finds it by caption
 * and passes its ID to the builder that filled the popup, then looks at the record.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/ObjectMenuBuilder.h"
#include "Flox/Core/Tests/HistorySpaceTestSupport.h"
#include "Flox/Core/Tests/PopupMenuTestSupport.h"
#include "Flox/Menu/ObjectOwnedVectorMemberMenu.h"
#include "Flox/Menu/ObjectOwnedVectorMenu.h"
#include "Flox/Menu/ObjectSelectionMemberMenu.h"
#include "Flox/Menu/ObjectSelectionMenu.h"
#include "Flox/Menu/Tests/HeldMenus.h"
#include "Zek/Atomic/StringObject.h"

namespace flox::test
{
namespace
{
//==============================================================================
// Things of two concrete classes, a solo class with one, knobs made from presets and a class that
// nothing concrete derives from; a record holds vectors of each, a few declared apart, and a selection.
struct CnmThing : zek::Object
{
    // The delete test tells the surviving thing by this text, read back through getName().
    zek::StringObject name;
};

// Each id is a separate C++ type with the same contents, so every test class can be paired with a
// type of its own.
template <int id>
struct CnmThingOf : CnmThing {};

struct CnmRecord : zek::Object
{
    // The vectors fixed and locked have the same element class as things; only their declarations
    // in CnmRecordClass set them apart.
    zek::ObjectOwnedVector things, solos, knobs, nothings, fixed, locked;
    zek::ObjectSelection picks;
};

// The class hands itself to CppClassOf as second argument, and the id keeps the instantiations
// distinct.
template <class Type, int id>
struct CnmClass : zek::CppClassOf<Type, CnmClass<Type, id>>
{
    using Description = typename zek::CppClassOf<Type, CnmClass<Type, id>>::Description;
    CnmClass (Description d) : zek::CppClassOf<Type, CnmClass<Type, id>> (std::move (d)) {}
};

// Abstract, so a vector of CnmThing offers Alpha and Bravo but no entry for CnmThing itself.
struct CnmThingClass : CnmClass<CnmThing, 0>
{
    CnmThingClass() : CnmClass ({ "Object", true, {}, { ZEK_VARIABLE (CnmThing, name, "String", false) } }) {}
};
// The inner quotes belong to the attribute's text and make it a string literal: "\"Alpha\"" ends
// up as the caption "Create Alpha".
struct CnmAlphaClass : CnmClass<CnmThingOf<1>, 1>   { CnmAlphaClass() : CnmClass ({ "CnmThing", false, { { "friendlyName", "\"Alpha\"" } } }) {} };
struct CnmBravoClass : CnmClass<CnmThingOf<2>, 2>   { CnmBravoClass() : CnmClass ({ "CnmThing", false, { { "friendlyName", "\"Bravo\"" } } }) {} };
// The base named here is "Object", although the C++ type derives from CnmThing. The menus go by
// the named base, so neither this class nor CnmOnly turns up among the entries for things.
struct CnmSoloClass : CnmClass<CnmThingOf<3>, 3>    { CnmSoloClass() : CnmClass ({ "Object", true }) {} };
struct CnmOnlyClass : CnmClass<CnmThingOf<4>, 4>    { CnmOnlyClass() : CnmClass ({ "CnmSolo", false, { { "friendlyName", "\"Only\"" } } }) {} };
// Abstract and without subclasses, which leaves its vector with no creation entry at all.
struct CnmNothingClass : CnmClass<CnmThingOf<5>, 5> { CnmNothingClass() : CnmClass ({ "Object", true }) {} };
struct CnmKnobClass : CnmClass<CnmThingOf<6>, 6>
{
    // Entry names turn into captions, so bigKnob reads "Big Knob", and the void entry gap becomes
    // a separator between the two knobs.
    CnmKnobClass() : CnmClass ({ "Object", false, { { "presets", "{bigKnob = 'CnmKnob {}, gap = void, smallKnob = 'CnmKnob {}}" } } }) {}
};

struct CnmRecordClass : CnmClass<CnmRecord, 10>
{
    // Two declarations lead to an empty menu by different routes: fixed has the attribute
    // "editable" set to false, while locked has true as the macro's last flag.
    CnmRecordClass() : CnmClass ({ "Object", false, {},
                                   { ZEK_VARIABLE (CnmRecord, things, "OwnedVector(CnmThing)", false),
                                     ZEK_VARIABLE (CnmRecord, solos, "OwnedVector(CnmSolo)", false),
                                     ZEK_VARIABLE (CnmRecord, knobs, "OwnedVector(CnmKnob)", false),
                                     ZEK_VARIABLE (CnmRecord, nothings, "OwnedVector(CnmNothing)", false),
                                     ZEK_VARIABLE (CnmRecord, fixed, "OwnedVector(CnmThing)", false, { { "editable", "false" } }),
                                     ZEK_VARIABLE (CnmRecord, locked, "OwnedVector(CnmThing)", true),
                                     ZEK_VARIABLE (CnmRecord, picks, "Selection(CnmThing)", false) } }) {}
};

class CnmService : public SpaceHistoryService
{
public:
    CnmService() : SpaceHistoryService ("containerMenus") {}
};

using CnmServiceClass = SpaceHistoryServiceClassOf<CnmService>;

/** A menu showing the menus of two vectors as sub-menus. */
struct CnmOuterMenu : ObjectMenu
{
    using ObjectMenu::ObjectMenu;

    // The target must be a CnmRecord, since the cast is used straight away. Solos are added before
    // things, and the expected text lists the sub-menus in that order.
    void fill (ObjectMenuBuilder& builder) override
    {
        auto* record = dynamic_cast<CnmRecord*> (getTarget());
        builder.addMenu (new ObjectOwnedVectorMenu (&record->solos), false, true);
        builder.addMenu (new ObjectOwnedVectorMenu (&record->things), false, true);
    }
};

class ContainerMenuTestLibrary : public zek::Library
{
public:
    ContainerMenuTestLibrary()              { addRegistrations (classes); }
    // Mirrors the constructor after undeclaring first. While this body runs the object is still a
    // ContainerMenuTestLibrary, so virtual calls still reach its overrides; in the base destructor
    // they would not.
    ~ContainerMenuTestLibrary() override    { undeclare(); removeRegistrations (classes); }

    juce::String getLibraryName() const override    { return "ContainerMenuTest"; }

private:
    // These names are used as plain text elsewhere: as bases, in types such as
    // "OwnedVector(CnmThing)" and in findClass(). A renamed class has to be changed in all those
    // places.
    static constexpr zek::LibraryRegistration classes[] =
    {
        zek::registerClass<CnmThingClass>   ("CnmThing"),
        zek::registerClass<CnmAlphaClass>   ("CnmAlpha"),
        zek::registerClass<CnmBravoClass>   ("CnmBravo"),
        zek::registerClass<CnmSoloClass>    ("CnmSolo"),
        zek::registerClass<CnmOnlyClass>    ("CnmOnly"),
        zek::registerClass<CnmNothingClass> ("CnmNothing"),
        zek::registerClass<CnmKnobClass>    ("CnmKnob"),
        zek::registerClass<CnmRecordClass>  ("CnmRecord"),
        zek::registerClass<CnmServiceClass> ("CnmService"),
    };
};

class ContainerMenuTest : public RecordWidgetTest<FloxModelTest, CnmService, CnmRecord>, public HeldMenus
{
protected:
    ContainerMenuTest() : RecordWidgetTest (std::make_unique<ContainerMenuTestLibrary>(), "CnmRecord")
    {
        // JUCE keeps the current modifiers in a static, so keys set by an earlier test would carry
        // over. Creation menus list secret classes while Ctrl and Alt are down, which would change
        // the expected texts.
        juce::ModifierKeys::currentModifiers = {};
    }

    ~ContainerMenuTest() override
    {
        // This body runs before the base destructors, so the menus are let go while the fixture's
        // bases are still there.
        releaseMenus();
    }

    static juce::String describe (ObjectMenu& menu, ObjectMenuBuilder& builder)
    {
        return describeMenuPopup (menu.createPopupMenu (builder));
    }

    static juce::String describe (ObjectMenu& menu)
    {
        // The builder ends with this call, so the result is good for reading only. A test that
        // also picks an entry keeps its own builder alive beside the popup.
        ObjectMenuBuilder builder;
        return describe (menu, builder);
    }

    /** Picks the entry of the popup captioned text, through builder; false when there is none. */
    static bool pick (const juce::PopupMenu& popup, ObjectMenuBuilder& builder, const juce::String& text)
    {
        // The flag true makes the iterator enter sub-menus too. The first entry with the caption
        // wins, and the result is then whatever handleResult() returns. The builder must be the
        // one that filled this popup, as the item IDs refer to its commands.
        for (juce::PopupMenu::MenuItemIterator it (popup, true); it.next();)
            if (it.getItem().text == text)
                return builder.handleResult (it.getItem().itemID);

        return false;
    }

    // The class must be registered, concrete and of a C++ type derived from CnmThing. No reference
    // is taken here; the callers append the thing to a vector at once.
    static CnmThing* newThing (const char* className, const juce::String& text)
    {
        auto* thing = dynamic_cast<CnmThing*> (zek::findClass (className)->createObject());
        thing->name.setValue (text, zek::Notify::no);
        return thing;
    }

    /** Appends a new thing to each vector given, without recording. */
    static void fillEach (std::initializer_list<zek::ObjectOwnedVector*> vectors, const char* className = "CnmAlpha")
    {
        // A vector listed several times gets one thing each time, which the selection test uses to
        // put three into things.
        for (auto* vector : vectors)
            vector->append (newThing (className, "x"), false);
    }
};

//==============================================================================
TEST_F (ContainerMenuTest, ContainersGetTheirMenusByClassAndTheMemberMenusAreConcrete)
{
    struct Case { const char* menuClass; const char* target; };
    const Case cases[] =
    {
        { "ObjectOwnedVectorMenu",       "ObjectOwnedVector" },
        { "ObjectOwnedVectorMemberMenu", nullptr },
        { "ObjectSelectionMenu",         "ObjectSelection" },
        { "ObjectSelectionMemberMenu",   "ObjectWeakPointer" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.menuClass);
        auto* cls = zek::findClass (c.menuClass);
        ASSERT_NE (cls, nullptr);
        EXPECT_FALSE (cls->isAbstract());
        EXPECT_TRUE (cls->inheritsFrom (ObjectMenuClass::getInstance()));
        // A null target in the table means that the menu class declares none, so the lookup gives
        // back the null default passed in.
        EXPECT_EQ (cls->getClassAttribute ("target", nullptr), c.target != nullptr ? zek::findClass (c.target) : nullptr);
        auto* made = hold (dynamic_cast<ObjectMenu*> (cls->createObject()));
        ASSERT_NE (made, nullptr);
        EXPECT_EQ (made->getClass(), cls);
    }

    // The look-and-feel finds the container menus through the typed container classes.
    const std::pair<zek::Object*, const char*> defaults[] = { { &record->things, "ObjectOwnedVectorMenu" },
                                                              { &record->picks, "ObjectSelectionMenu" } };

    for (auto& [container, menuClass] : defaults)
    {
        auto* menu = createDefaultMenu (container, nullptr);
        ASSERT_NE (menu, nullptr) << menuClass;
        menus.push_back (menu);
        EXPECT_EQ (menu->getClass(), zek::findClass (menuClass));
        EXPECT_EQ (menu->getTarget(), container);
    }
}

TEST_F (ContainerMenuTest, AVectorOffersItsCreationEntriesThenClearSetApartAfterTwoOrMore)
{
    // Solos and nothings receive an Alpha too, which is not of their element class. That is enough
    // here, because the clear entry depends on there being an element, not on its class.
    fillEach ({ &record->things, &record->solos, &record->nothings });
    record->knobs.append (zek::findClass ("CnmKnob")->createObject(), false);

    struct Case { zek::ObjectOwnedVector* vector; const char* expected; };
    // Things has two creation entries, so a separator precedes the clear entry; solos has one and
    // gets none. In the knobs line the first "--" comes from the void preset and the second is the
    // one before the clear entry.
    const Case cases[] =
    {
        { &record->things,   "Create Alpha, Create Bravo, --, Clear Things" },
        { &record->solos,    "Create Only, Clear Solos" },                          // one creation entry: no separator
        { &record->knobs,    "Big Knob, --, Small Knob, --, Clear Knobs" },         // the element class's presets
        { &record->nothings, "Clear Nothings" },                                    // nothing to create
        { &record->fixed,    "" },                                                  // declared "editable" false
        { &record->locked,   "" },                                                  // not editable
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.vector->getName());
        EXPECT_EQ (describe (*hold (new ObjectOwnedVectorMenu (c.vector))), juce::String (c.expected));
    }

    // Empty again: the creation entries alone.
    record->things.clear (false);
    EXPECT_EQ (describe (*hold (new ObjectOwnedVectorMenu (&record->things))), "Create Alpha, Create Bravo");

    // A declared "editable" false vector, even filled, shows no menu at all.
    fillEach ({ &record->fixed });
    // Filled beforehand, so the missing clear entry is due to the declaration and not to an empty
    // vector.
    auto* fixedMenu = hold (new ObjectOwnedVectorMenu (&record->fixed));
    EXPECT_TRUE (fixedMenu->createMenuComponent() == nullptr);
    EXPECT_FALSE (fixedMenu->showAt (1, 1, false));
}

TEST_F (ContainerMenuTest, NestedInAnotherMenusSubMenuTheClearEntryGetsNoSeparator)
{
    // Filled so that both clear entries appear. Shown on its own, the same things vector would
    // have "--" before "Clear Things".
    fillEach ({ &record->things, &record->solos });
    auto* outer = hold (new CnmOuterMenu (record));
    EXPECT_EQ (describe (*outer), "Solos[Create Only, Clear Solos], Things[Create Alpha, Create Bravo, Clear Things]");
}

TEST_F (ContainerMenuTest, VectorEntriesCreateInTheVectorAndMemberMenusDeleteTheMember)
{
    {
        auto* menu = hold (new ObjectOwnedVectorMenu (&record->things));
        ObjectMenuBuilder builder;
        const auto popup = menu->createPopupMenu (builder);
        ASSERT_TRUE (pick (popup, builder, "Create Bravo"));
        ASSERT_EQ (record->things.getNumElements(), 1);
        EXPECT_EQ (record->things.getElement (0)->getClass(), zek::findClass ("CnmBravo"));
    }

    // The vector now holds the Bravo created above at index 0 and "keep" at index 1, so deleting
    // the first must leave "keep" at index 0.
    record->things.append (newThing ("CnmAlpha", "keep"), false);
    auto* bravo = record->things.getElement (0);
    auto* member = hold (new ObjectOwnedVectorMemberMenu (bravo));
    ObjectMenuBuilder builder;
    const auto popup = member->createPopupMenu (builder);
    EXPECT_EQ (describeMenuPopup (popup), "Delete");
    // Empties the history after the creation above, so that the single step expected below can
    // only be the deletion.
    service->history.clear ("Open");
    ASSERT_TRUE (pick (popup, builder, "Delete"));
    ASSERT_EQ (record->things.getNumElements(), 1);
    EXPECT_EQ (record->things.getElement (0)->getName(), "keep");
    ASSERT_EQ (steps().size(), 1);
    EXPECT_TRUE (steps()[0].startsWith ("Delete"));
}

TEST_F (ContainerMenuTest, ASelectionOffersAddAndClearAndAMemberItsTwoRemovals)
{
    // An empty selection still lists its clear entry, dimmed.
    auto* selectionMenu = hold (new ObjectSelectionMenu (&record->picks));
    // The same menu object is described again once the selection has a member, and its clear entry
    // is then enabled: the state is worked out for each popup.
    EXPECT_EQ (describe (*selectionMenu), "Add, Clear Picks (off)");

    fillEach ({ &record->things, &record->things, &record->things });
    record->picks.add (record->things.getElement (0), false);
    EXPECT_EQ (describe (*selectionMenu), "Add, Clear Picks");

    // One member: keeping it alone changes nothing, so that entry is dimmed.
    auto* lone = hold (new ObjectSelectionMemberMenu (record->picks.getWeakPointer (0)));
    // The member menu is aimed at the selection's weak pointer, not at the object it points to,
    // which is how it knows the selection to act on.
    EXPECT_EQ (describe (*lone), "Remove from selection, Remove all but this (off)");

    record->picks.add (record->things.getElement (1), false);
    record->picks.add (record->things.getElement (2), false);
    // Index 1 of three members is the second thing, so keeping it alone has to drop one member
    // before it and one after it.
    auto* second = hold (new ObjectSelectionMemberMenu (record->picks.getWeakPointer (1)));
    ObjectMenuBuilder builder;
    const auto popup = second->createPopupMenu (builder);
    EXPECT_EQ (describeMenuPopup (popup), "Remove from selection, Remove all but this");
    ASSERT_TRUE (pick (popup, builder, "Remove all but this"));
    EXPECT_EQ (record->picks.getObjects(), std::vector<zek::Object*> { record->things.getElement (1) });

    // The kept member has moved from index 1 to index 0, so its weak pointer is fetched again and
    // given a menu of its own.
    auto* remaining = hold (new ObjectSelectionMemberMenu (record->picks.getWeakPointer (0)));
    ObjectMenuBuilder removal;
    ASSERT_TRUE (pick (remaining->createPopupMenu (removal), removal, "Remove from selection"));
    EXPECT_TRUE (record->picks.isEmpty());
}

} // namespace
} // namespace flox::test
