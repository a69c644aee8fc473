/*
 * Checks how State trees are read back into objects: which States are accepted, how references and
 * owned objects are resolved, and what is reported when something fails. Most tests write a State
 * as text, parse it, import it into a sample object and then compare both the object and the
 * collected messages. The fixture sends all reports into one string, so tests that provoke several
 * clear it in between. Later tests go the whole way round through State, text and file, and the
 * last ones work with objects that share a space, where an existing uid changes what an import
 * does.
 */
#include "Zek/Core/Tests/ObjectStateTestClasses.h"
#include "Zek/Core/Tests/StateRoundTrip.h"

#include "Zek/Application/Program.h"
#include "Zek/Core/ClassExpression.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectSpace.h"
#include "Zek/Network/Service.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zek::test::objectstate
{
namespace
{

//==============================================================================
/** An object whose compiled type no library registers under its own name: it has no class until a
    State gives it "SampleAliasItem", whose instances are of this type. */
class AliasedItem : public SampleItem
{
};

// Ties the compiled type AliasedItem to a registered name that is not its own, so that the type
// alone does not lead to the class but a State naming it does.
class SampleAliasItemClass : public CppClassOf<AliasedItem, SampleAliasItemClass>
{
public:
    SampleAliasItemClass() : CppClassOf ({ "SampleItem" }) {}
};

/** Items registered under the names that the importer treats specially. */
template <int id>
class NamedItemClass : public CppClassOf<SampleItem, NamedItemClass<id>>
{
public:
    // Each id makes a separate C++ class, so several registered names can stand for the one
    // compiled type SampleItem.
    explicit NamedItemClass (const char* base) : CppClassOf<SampleItem, NamedItemClass<id>> ({ base }) {}
};

/** Adds the classes below, each only when no other library has registered its name: the importer
    replaces "Camera" by "AffineCamera" and "Layer" by "TextureLayer", and reports discarded changes
    of "ActivationState" objects. */
class SpecialNamesLibrary : public Library
{
public:
    // Base classes are added before the classes that name them: Layer before TextureLayer, and
    // Camera before AffineCamera.
    SpecialNamesLibrary()
    {
        addClass<SampleAliasItemClass> ("SampleAliasItem");
        addIfMissing<0> ("Layer", "SampleItem");
        addIfMissing<1> ("TextureLayer", "Layer");
        addIfMissing<2> ("Camera", "SampleItem");
        addIfMissing<3> ("AffineCamera", "Camera");
        addIfMissing<4> ("ActivationState", "SampleItem");
    }

    juce::String getLibraryName() const override    { return "ObjectImporterSpecialNames"; }

private:
    template <int id>
    void addIfMissing (const char* name, const char* base)
    {
        // A class that is already registered keeps its name, so the tests also run where such
        // classes exist. Only the gaps are filled.
        if (! hasClass (name))
            addClass (name, std::make_unique<NamedItemClass<id>> (base));
    }
};

//==============================================================================
using test::parse;

// Holds the sample model, the extra classes and the place where messages are collected, all
// renewed for each test.
class CoreObjectImporter : public ::testing::Test
{
protected:
    CoreObjectImporter()
    {
        // Members are built before this body runs, although they are declared below it, so the
        // model is in place when the library is added.
        if (auto* topLevel = TopLevelLibrary::getInstanceWithoutCreating())
            topLevel->addLibrary (std::make_unique<SpecialNamesLibrary>());
    }

    ~CoreObjectImporter() override
    {
        if (auto* topLevel = TopLevelLibrary::getInstanceWithoutCreating())
        {
            // This body runs before the members are destroyed, so the classes are removed while
            // the model still exists. Default instances go first, as they belong to those classes.
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("ObjectImporterSpecialNames");
        }
    }

    // The order of these members matters: the context writes into collected through a reference,
    // so the string has to be built before it and destroyed after it.
    ScopedObjectStateModel model;
    juce::String collected;
    ToStringExecutionContext context { collected };

    // The messages since the last time collected was cleared, one entry per line.
    juce::StringArray reports() const    { return linesOf (context); }

    // Uses a new importer each time, so nothing remembered from one State reaches the next. With
    // discard set, a State older than the object is skipped, which still counts as success.
    bool importInto (Object& object, const StatePtr& state, bool discard = false)
    {
        ObjectImporter importer (context, state, discard);
        return importer.importObject (object);
    }
};

//==============================================================================
TEST_F (CoreObjectImporter, UidIsTakenOnlyByAnObjectWithoutOne)
{
    auto fresh = createSample<SampleItem> ("SampleItem");
    auto known = createSample<SampleItem> ("SampleItem");
    // A non-zero uid marks this object as already known. Everything else is equal for the two, so
    // the different uids afterwards come from this alone.
    known->setUid (7);

    EXPECT_TRUE (importInto (*fresh, parse ("'SampleItem @5 { size = 9 }")));
    EXPECT_TRUE (importInto (*known, parse ("'SampleItem @5 { size = 9 }")));

    EXPECT_EQ (fresh->getUid(), 5u);
    EXPECT_EQ (known->getUid(), 7u);
    EXPECT_EQ (fresh->size.get(), 9);
    EXPECT_EQ (known->size.get(), 9);
    EXPECT_TRUE (reports().isEmpty()) << context.getText();
}

TEST_F (CoreObjectImporter, StateClassMustInheritFromTheObjectClass)
{
    struct Case
    {
        const char* objectClass;
        const char* stateText;
        const char* expectedError;   // null: accepted
    };

    // A State may name the object's class or a subclass, never a base or an unrelated class. Layer
    // into TextureLayer looks like the forbidden direction but passes, because the importer
    // replaces the name Layer by TextureLayer first.
    const Case cases[] = {
        { "SampleItem",        "'SampleItem { size = 9 }",        nullptr },
        { "SampleItem",        "'SampleSpecialItem { size = 9 }", nullptr },
        { "SampleSpecialItem", "'SampleItem { size = 9 }",        "Error: Invalid class: expected SampleSpecialItem found SampleItem (in Loading {size = 9})" },
        { "SampleItem",        "'SampleSettings { size = 9 }",    "Error: Invalid class: expected SampleItem found SampleSettings (in Loading {size = 9})" },
        { "SampleItem",        "'NoSuchClass { size = 9 }",       "Error: Invalid class: expected SampleItem found NoSuchClass (in Loading {size = 9})" },
        { "TextureLayer",      "'Layer { size = 9 }",             nullptr },
        { "Layer",             "'TextureLayer { size = 9 }",      nullptr },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.stateText);
        // Starts each case with no messages, so the comparison below sees its own report only.
        collected.clear();

        auto item = createSample<SampleItem> (c.objectClass);
        ASSERT_NE (item, nullptr);

        const auto accepted = importInto (*item, parse (c.stateText));

        EXPECT_EQ (accepted, c.expectedError == nullptr);
        EXPECT_EQ (item->size.get(), accepted ? 9 : 3);   // a refused State leaves the object untouched

        if (c.expectedError != nullptr)
            EXPECT_EQ (reports(), juce::StringArray (c.expectedError));
        else
            EXPECT_TRUE (reports().isEmpty()) << context.getText();
    }
}

TEST_F (CoreObjectImporter, AnObjectWithoutClassTakesTheStateClassOnlyWhenItIsOfThatType)
{
    AliasedItem aliased;
    // The object is made on the stack and not by a class, so its variables are set up by hand
    // before anything can be read into them.
    aliased.setParentAndVariables (nullptr);
    ASSERT_EQ (aliased.getClass(), nullptr);

    EXPECT_TRUE (importInto (aliased, parse ("'SampleAliasItem { size = 4 }")));
    // The State's class is adopted because its instances are AliasedItem objects, which is the
    // real type of this one.
    EXPECT_EQ (aliased.getClass(), findClass ("SampleAliasItem"));
    EXPECT_EQ (aliased.size.get(), 4);

    // The State would have the object read through the variables of another compiled type.
    UnlistedObject unlisted;
    EXPECT_FALSE (importInto (unlisted, parse ("'SampleItem { size = 4 }")));
    // The refusal must leave the object without a class, not with the one that was just rejected.
    EXPECT_EQ (unlisted.getClass(), nullptr);
    EXPECT_EQ (reports(), juce::StringArray ("Error: Invalid class: expected UnlistedObject found SampleItem (in Loading {size = 4})"));
}

TEST_F (CoreObjectImporter, ChangeCountRule)
{
    struct Case
    {
        bool discard;
        // -1 stands for a State without a recorded count.
        juce::int64 stateChanges;
        bool loaded;
        juce::int64 finalCount;
    };

    // The object stands at 5 changes; loading both variables counts 2 more unless the rule sets the count.
    const Case cases[] = {
        { true,   3, false, 5 },    // older: discarded
        { true,   5, true,  5 },
        { true,   8, true,  8 },    // the count is the State's, not 5 + 2 + 1
        { true,  -1, true,  7 },    // no count recorded: the rule does not apply
        { false,  3, true,  7 },
        { false,  5, true,  7 },
        { false,  8, true,  8 },
    };

    // Each case gets a new item, since a loaded one would no longer have the defaults and the
    // count of 5 that the table assumes.
    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.discard ? "discard " : "keep ") + juce::String (c.stateChanges));

        auto item = createSample<SampleItem> ("SampleItem");
        item->setNumChanges (5);

        // Names neither class nor uid, so the change count is the only rule that can influence the
        // outcome.
        auto state = parse ("{ name = \"new\", size = 10 }");
        state->setNumChanges (c.stateChanges);

        // True in the discarded case as well: skipping an outdated State is a normal result and
        // not an error.
        EXPECT_TRUE (importInto (*item, state, c.discard));
        EXPECT_EQ (item->size.get(), c.loaded ? 10 : 3);
        EXPECT_EQ (item->name.get(), c.loaded ? "new" : "");
        // With discard, the recorded count of a loaded State replaces the counted one, so 5 stays
        // 5 instead of becoming 7. Without it, 3 and 5 leave the 5 + 2 = 7 that loading produced,
        // while 8 wins.
        EXPECT_EQ (item->getNumChanges(), c.finalCount);
    }

    EXPECT_TRUE (reports().isEmpty()) << context.getText();
}

TEST_F (CoreObjectImporter, DiscardedActivationStateChangesAreReportedOutsideTheUserInterface)
{
    Program program ("test");
    auto* cls = findClass ("ActivationState");
    ASSERT_NE (cls, nullptr);

    auto holder = createSample<SampleHolder> ("SampleHolder");

    // Runs one discarded import and returns what it reported. The clearing at its start keeps the
    // calls independent of each other.
    auto discardInto = [&] (Object& object)
    {
        collected.clear();
        object.setNumChanges (0x100000005LL);   // only the low 32 bits are printed

        auto state = makeState();
        // Older than the object by 2, which triggers the discard. The comparison uses the full 64
        // bits, while the low halves, 5 and 3, are what the message shows.
        state->setNumChanges (0x100000003LL);
        EXPECT_TRUE (importInto (object, state, true));
        return reports();
    };

    CreatedPtr<Object> orphan (cls->createObject (nullptr));
    orphan->setUid (0x2a);
    EXPECT_EQ (discardInto (*orphan),
               juce::StringArray (">[???] Discarding change of ActivationState (@2a) : object version = 5, state version = 3"));

    CreatedPtr<Object> child (cls->createObject (holder.get()));
    child->setUid (0x2b);

    {
        // The braces end this current service before the next one is made current, so the two
        // cases do not overlap.
        Service launcher ("launcher");
        const Service::ScopedCurrent current (&launcher);
        EXPECT_EQ (discardInto (*child),
                   juce::StringArray (">[launcher] Discarding change of ActivationState (@2b) (parent: " + holder->getName()
                                      + "): object version = 5, state version = 3"));
    }

    {
        // The same object with the same counts, but silent: only the name of the current service
        // differs.
        Service userInterface ("userinterface");
        const Service::ScopedCurrent current (&userInterface);
        EXPECT_TRUE (discardInto (*child).isEmpty());
    }

    // Other classes are discarded silently.
    auto item = createSample<SampleItem> ("SampleItem");
    EXPECT_TRUE (discardInto (*item).isEmpty());
}

TEST_F (CoreObjectImporter, ReadBufferGivesTheTargetItsOwnCopyAndTellsWhetherItDiffered)
{
    const char bytes[] = { 10, 20, 30 };
    auto state = makeState();
    state->setBuffer (sizeof (bytes), bytes, true);

    ObjectImporter importer (context, state, false);
    // Starts with other bytes and another size, so the first read has something to replace.
    StateBuffer target (2, "xy", true);
    // Begins as false, so the true after the first read must have been set by the importer.
    bool differed = false;

    ASSERT_TRUE (importer.readBuffer (target, differed));
    EXPECT_TRUE (differed);
    ASSERT_EQ (target.getSize(), 3u);
    EXPECT_EQ (std::memcmp (target.getData(), bytes, 3), 0);
    EXPECT_TRUE (target.ownsBytes());

    // The State keeps a block of its own: the target may drop its bytes and the State still reads.
    EXPECT_NE (target.getData(), state->getBuffer()->getData());
    EXPECT_TRUE (state->getBuffer()->ownsBytes());

    // The address is remembered to prove that reading equal bytes neither reallocates nor copies.
    const auto* kept = target.getData();
    ASSERT_TRUE (importer.readBuffer (target, differed));
    EXPECT_FALSE (differed);
    EXPECT_EQ (target.getData(), kept);   // already equal: left untouched

    // An emptied target differs again. The State can fill it a second time because it kept its own
    // block.
    target.clear();
    ASSERT_TRUE (importer.readBuffer (target, differed));
    EXPECT_TRUE (differed);
    EXPECT_EQ (std::memcmp (target.getData(), bytes, 3), 0);

    // A target that owns the very bytes a State refers to: the copy is taken before they go.
    StateBuffer owner (3, bytes, true);
    auto referring = makeState();
    // Refers to the owner's own block without copying. Were the owner emptied before the new copy
    // is made, the import would read freed memory.
    referring->setBuffer (owner.getSize(), owner.getData(), false);
    ObjectImporter referringImporter (context, referring, false);

    ASSERT_TRUE (referringImporter.readBuffer (owner, differed));
    EXPECT_TRUE (differed);   // same bytes, but one owns them and the other does not
    EXPECT_EQ (std::memcmp (owner.getData(), bytes, 3), 0);

    // Another type is refused and the target kept.
    ObjectImporter wrongType (context, makeState (juce::int64 (1)), false);
    // The failed type check comes before any change, so the target still has the 3 bytes of the
    // last successful read.
    EXPECT_FALSE (wrongType.readBuffer (target, differed));
    EXPECT_EQ (target.getSize(), 3u);
    EXPECT_EQ (reports(), juce::StringArray ("Error: Wrong type: expected buffer, found integer (in 1) (in ObjectImporter::checkType)"));
}

TEST_F (CoreObjectImporter, NullReferencesAndNativePointersGiveNoObject)
{
    auto holder = createSample<SampleHolder> ("SampleHolder");
    // The holder must hold something first, otherwise an ignored null reference would look the
    // same as one that emptied it.
    holder->setHeld (findClass ("SampleItem")->createObject (holder.get()));

    // A null reference empties the holder without a word.
    EXPECT_TRUE (importInto (*holder, parse ("{ held = -> nil }")));
    EXPECT_EQ (holder->held, nullptr);

    // An address is never trusted, whatever the State says.
    auto native = makeState();
    native->setNativePointer (reinterpret_cast<void*> (std::uintptr_t (0x1234)));
    ObjectImporter importer (context, native, false);
    // Starts as a real object, so the null afterwards shows that the importer clears the result
    // even when it fails.
    Object* result = holder.get();
    // The failure is told by the return value alone: no message accompanies it, as the check at
    // the end confirms.
    EXPECT_FALSE (importer.readObject (holder.get(), result, findClass ("SampleItem")));
    EXPECT_EQ (result, nullptr);

    EXPECT_TRUE (reports().isEmpty()) << context.getText();
}

TEST_F (CoreObjectImporter, ReferencesResolveToObjectsCreatedByTheSameImport)
{
    // No other object in this test has uid 5. The link can therefore only resolve if the importer
    // remembers what it created for held.
    auto* made = createObjectFromState (context, parse ("'SampleHolder { held = => @5 { size = 4 }, link = -> @5 }"), false, nullptr);
    CreatedPtr<SampleHolder> holder (dynamic_cast<SampleHolder*> (made));
    ASSERT_NE (holder, nullptr);

    ASSERT_NE (holder->held, nullptr);
    EXPECT_EQ (holder->held->getUid(), 5u);
    EXPECT_EQ (static_cast<SampleItem*> (holder->held)->size.get(), 4);
    // Compared by address: the link must be the held object itself, not a second one made from the
    // same State.
    EXPECT_EQ (holder->link, holder->held);
    EXPECT_TRUE (reports().isEmpty()) << context.getText();
}

TEST_F (CoreObjectImporter, PendingStatesAreCreatedOnceOnFirstReference)
{
    auto holder = createSample<SampleHolder> ("SampleHolder");

    // Maps uids to States of objects that do not exist yet. The importer turns an entry into an
    // object when a reference first asks for it.
    ObjectImporter::PendingStates pending;
    pending[7] = parse ("'SampleSpecialItem @7 { size = 11 }");
    pending[8] = parse ("'SampleItem @8 {}");

    // The map is passed by address and the importer changes it. Two links name the same uid, to
    // check that its State is used once only.
    ObjectImporter importer (context, parse ("{ link = -> @7, link2 = -> @7 }"), false, &pending);
    EXPECT_TRUE (importer.importObject (*holder));

    ASSERT_NE (holder->link, nullptr);
    EXPECT_EQ (holder->link2, holder->link);
    // The class comes from the pending State, since the reference itself contains only a uid.
    EXPECT_EQ (holder->link->getClass(), findClass ("SampleSpecialItem"));
    EXPECT_EQ (holder->link->getUid(), 7u);
    EXPECT_EQ (static_cast<SampleItem*> (holder->link)->size.get(), 11);

    // The entry used is gone; the other one is still the caller's.
    EXPECT_EQ (pending.count (7), 0u);
    EXPECT_EQ (pending.count (8), 1u);

    // Nothing holds an object made for a reference: it is the caller's.
    holder->link->destroy();
    EXPECT_TRUE (reports().isEmpty()) << context.getText();
}

TEST_F (CoreObjectImporter, UnresolvedReferenceNamesTheOwnerPathAndService)
{
    auto settings = createSample<SampleSettings> ("SampleSettings");
    // The holder is placed below the settings so that the path in the message has two steps.
    auto holder = createSample<SampleHolder> ("SampleHolder", settings.get());

    // Nothing has uid 63, so the import fails, and with no current service the message ends after
    // the path.
    EXPECT_FALSE (importInto (*holder, parse ("{ link = -> @63 }")));
    EXPECT_EQ (reports(), juce::StringArray ("Error: Could not find object with uid @63 in " + settings->getName() + " -> "
                                             + holder->getName() + " (in StateObjectImporter::readObject)"));

    Program program ("test");
    Service launcher ("launcher");
    const Service::ScopedCurrent current (&launcher);

    // The same failure again, now with a service current. Its name is inserted between the path
    // and the place of the error.
    collected.clear();
    EXPECT_FALSE (importInto (*holder, parse ("{ link = -> @63 }")));
    EXPECT_EQ (reports(), juce::StringArray ("Error: Could not find object with uid @63 in " + settings->getName() + " -> "
                                             + holder->getName() + " [Service: launcher] (in StateObjectImporter::readObject)"));
    EXPECT_EQ (holder->link, nullptr);
}

TEST_F (CoreObjectImporter, UnresolvedReferenceNamesAnObjectInAnOwnedPointerByThePointerOnce)
{
    auto settings = createSample<SampleSettings> ("SampleSettings");
    ObjectOwnedPointer pointer;
    pointer.setParent (settings.get());
    // The holder passes into the pointer's ownership through release, so nothing else deletes it.
    pointer.set (createSample<SampleHolder> ("SampleHolder").release(), false);
    auto* holder = dynamic_cast<SampleHolder*> (pointer.get());
    ASSERT_NE (holder, nullptr);

    EXPECT_FALSE (importInto (*holder, parse ("{ link = -> @63 }")));
    // The path has the pointer's name where the holder's would be, and does not list both.
    EXPECT_EQ (reports(), juce::StringArray ("Error: Could not find object with uid @63 in " + settings->getName() + " -> "
                                             + pointer.getName() + " (in StateObjectImporter::readObject)"));
}

TEST_F (CoreObjectImporter, OwnedObjectsThatCannotBeCreated)
{
    struct Case
    {
        const char* stateText;
        const char* description;
        const char* expected;
    };

    // The same State twice, with and without a description. The description takes the place of the
    // function name in the message, so a user learns which source the fault is in.
    const Case cases[] = {
        { "{ held = => 'SampleAbstractItem {} }", "",
          "Error: Cannot instantiate abstract class SampleAbstractItem (in ObjectImporter::createPointedObject)" },
        { "{ held = => 'SampleAbstractItem {} }", "Show 3",
          "Error: Cannot instantiate abstract class SampleAbstractItem (in Show 3)" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.stateText);
        collected.clear();

        auto holder = createSample<SampleHolder> ("SampleHolder");
        auto state = parse (c.stateText);
        state->setDescription (c.description);

        EXPECT_FALSE (importInto (*holder, state));
        // A failed creation must leave the holder empty, not pointing at something half made.
        EXPECT_EQ (holder->held, nullptr);
        EXPECT_EQ (reports(), juce::StringArray (c.expected));
    }

    // The declared class stands in for a State that names none, and it may be abstract too.
    collected.clear();
    auto holder = createSample<SampleHolder> ("SampleHolder");
    // This State names no class, so the holder's declared class decides what is created, and here
    // that class is abstract.
    holder->heldClass = findClass ("SampleAbstractItem");
    EXPECT_FALSE (importInto (*holder, parse ("{ held = => { size = 1 } }")));
    EXPECT_EQ (reports(), juce::StringArray ("Error: Cannot instantiate abstract class SampleAbstractItem (in ObjectImporter::createPointedObject)"));

    // Neither a class in the State nor a declared one.
    collected.clear();
    ObjectImporter importer (context, parse ("=> { size = 1 }"), false);
    Object* result = nullptr;
    // The null third argument means that no class is declared, and the State names none either, so
    // nothing says what to create.
    EXPECT_FALSE (importer.readObject (nullptr, result, nullptr));
    EXPECT_EQ (reports(), juce::StringArray ("Error: Missing class information (in ObjectImporter::createPointedObject)"));

    // The State being read names its source before the root does.
    collected.clear();
    auto described = parse ("=> { size = 1 }");
    described->setDescription ("Show 3");
    // Both levels are described. The inner one, closest to the fault, must win over the
    // description of the root.
    described->getOwnedState()->setDescription ("Cue 4");
    ObjectImporter describedImporter (context, described, false);
    EXPECT_FALSE (describedImporter.readObject (nullptr, result, nullptr));
    EXPECT_EQ (reports(), juce::StringArray ("Error: Missing class information (in Cue 4)"));

    // A class that does not resolve: the resolver says why.
    collected.clear();
    ObjectImporter unknown (context, parse ("=> 'NoSuchClass { size = 1 }"), false);
    // A declared class is available but is not used as a substitute: a named class that cannot be
    // found is an error.
    EXPECT_FALSE (unknown.readObject (nullptr, result, findClass ("SampleItem")));
    ASSERT_EQ (reports().size(), 1);
    // The wording belongs to the resolver, so only the class name and the place are checked.
    EXPECT_TRUE (reports()[0].contains ("NoSuchClass")) << context.getText();
    EXPECT_TRUE (reports()[0].endsWith ("(in ObjectImporter::createPointedObject)")) << context.getText();
}

TEST_F (CoreObjectImporter, RenamedClassesAreCreatedUnderTheirNewNames)
{
    // Each pair gives the name in the State and the class that the created object must have.
    const std::pair<const char*, const char*> renames[] = { { "Camera", "AffineCamera" }, { "Layer", "TextureLayer" } };

    for (auto [named, made] : renames)
    {
        SCOPED_TRACE (named);
        auto holder = createSample<SampleHolder> ("SampleHolder");

        EXPECT_TRUE (importInto (*holder, parse ("{ held = => '" + juce::String (named) + " { size = 6 } }")));
        ASSERT_NE (holder->held, nullptr);
        // Compares the class of the created object and not just its values, since both names stand
        // for items with the same variables.
        EXPECT_EQ (holder->held->getClass(), findClass (made));
        EXPECT_EQ (static_cast<SampleItem*> (holder->held)->size.get(), 6);
    }

    EXPECT_TRUE (reports().isEmpty()) << context.getText();
}

TEST_F (CoreObjectImporter, UnknownVariablesAreWarnedAboutAndTheRestIsLoaded)
{
    auto item = createSample<SampleItem> ("SampleItem");

    // Still true: an unknown variable produces a warning and does not fail the import. The
    // variables on both sides of it are loaded.
    EXPECT_TRUE (importInto (*item, parse ("{ name = \"a\", colour = 3, size = 8 }")));
    EXPECT_EQ (item->name.get(), "a");
    EXPECT_EQ (item->size.get(), 8);
    EXPECT_EQ (reports(), juce::StringArray ("Warning: Unknown variable colour in SampleItem (in ObjectImporter::sendUnknownVariableWarning)"));

    // A wrong type fails that variable only.
    collected.clear();
    // The faulty size comes first, so loading the name shows that reading goes on after an error.
    // The size keeps the 8 of the previous import.
    EXPECT_FALSE (importInto (*item, parse ("{ size = \"big\", name = \"b\" }")));
    EXPECT_EQ (item->size.get(), 8);
    EXPECT_EQ (item->name.get(), "b");
    EXPECT_EQ (reports(), juce::StringArray ("Error: Wrong type: expected integer, found string (in \"big\") (in ObjectImporter::checkType)"));
}

TEST_F (CoreObjectImporter, ReadObjectVariableLoadsWithoutTheRulesOfImportObject)
{
    auto item = createSample<SampleItem> ("SampleItem");
    item->setNumChanges (5);

    // Breaks three rules at once: an unrelated class, a uid, and a change count of 1 that is older
    // than the object's 5.
    auto inner = parse ("'SampleSettings @9 { size = 4 }");
    inner->setNumChanges (1);
    auto outer = makeState();
    outer->addVariable ("block", inner);

    // Discarding is switched on, so importObject would skip this outdated State.
    ObjectImporter importer (context, outer, true);
    EXPECT_TRUE (importer.readObjectVariable ("block", *item));
    // The value is loaded in spite of the older count and the foreign class. Neither the uid nor
    // the class of the State is taken over.
    EXPECT_EQ (item->size.get(), 4);
    EXPECT_EQ (item->getUid(), 0u);
    EXPECT_EQ (item->getClass(), findClass ("SampleItem"));

    // A missing variable is told by the return value alone, so callers can treat it as optional
    // without causing a message.
    EXPECT_FALSE (importer.readObjectVariable ("missing", *item));
    EXPECT_TRUE (reports().isEmpty()) << context.getText();

    // Only a variables State (or a void one) has variables to enter.
    ObjectImporter wrongType (context, makeState (juce::int64 (4)), false);
    EXPECT_FALSE (wrongType.readObjectVariable ("block", *item));
    EXPECT_EQ (reports(), juce::StringArray ("Error: Wrong type: expected variables, found integer (in 4) (in ObjectImporter::checkType)"));
}

TEST_F (CoreObjectImporter, LoadingFlagsTheOwnersThatTheObjectIsAVariableOf)
{
    auto holder = createSample<SampleHolder> ("SampleHolder");
    // Created as a child of the holder but not declared as one of its variables. The expected
    // flags depend on that difference.
    auto settings = createSample<SampleSettings> ("SampleSettings", holder.get());

    juce::StringArray seen;
    // The hook belongs to the class and captures a local list by reference, so it has to be reset
    // before this test ends.
    SampleInteger::onLoad = [&] (SampleInteger& integer)
    {
        auto* item = integer.getParent();
        auto* owner = item->getParent();
        // Adds one digit each for the item, the settings and the holder, taken at the moment the
        // integer is loaded.
        seen.add (juce::String ((int) item->hasFlag (Object::loading)) + juce::String ((int) owner->hasFlag (Object::loading))
                  + juce::String ((int) owner->getParent()->hasFlag (Object::loading)));
    };

    EXPECT_TRUE (loadObjectFromState (settings->item, context, parse ("{ size = 12 }"), false));
    // The item is being loaded and is a variable of the settings, so both are flagged. The holder
    // is only the parent of the settings and stays 0.
    EXPECT_EQ (seen, juce::StringArray ("110"));
    EXPECT_EQ (settings->item.size.get(), 12);

    // The flags hold during loading only. One left set would make a finished object look busy.
    for (auto* o : { (Object*) &settings->item, (Object*) settings.get(), (Object*) holder.get() })
        EXPECT_FALSE (o->hasFlag (Object::loading));

    SampleInteger::onLoad = nullptr;
}

//==============================================================================
TEST_F (CoreObjectImporter, DeclaredDefaultsReachDefaultInstancesAndCreatedObjects)
{
    // The default instance is what exports compare with when they omit defaults, so it must show
    // the declared values and not those of bare C++ construction.
    auto* defaults = dynamic_cast<SampleSettings*> (findClass ("SampleSettings")->getDefaultObject());
    ASSERT_NE (defaults, nullptr);
    EXPECT_EQ (defaults->level.get(), 42);
    EXPECT_EQ (defaults->label.get(), "none");
    EXPECT_EQ (defaults->item.size.get(), 7);   // the holder's declared default has the last word

    auto* itemDefaults = dynamic_cast<SampleItem*> (findClass ("SampleItem")->getDefaultObject());
    ASSERT_NE (itemDefaults, nullptr);
    // The same variable has two defaults: 3 in an item on its own, 7 in an item inside
    // SampleSettings.
    EXPECT_EQ (itemDefaults->size.get(), 3);

    auto made = createSample<SampleSettings> ("SampleSettings");
    EXPECT_EQ (made->level.get(), 42);
    EXPECT_EQ (made->label.get(), "none");
    EXPECT_EQ (made->item.size.get(), 7);
    // Applying the defaults must not count as a change, or a new object would seem newer than a
    // State with a low count.
    EXPECT_EQ (made->getNumChanges(), 0);
    EXPECT_EQ (made->level.getNumChanges(), 0);

    // A State that names no class is read as one of the class asked.
    CreatedPtr<Object> fromState (findClass ("SampleSettings")->createObjectFromState (context, parse ("{ level = 1 }"), nullptr));
    auto* settings = dynamic_cast<SampleSettings*> (fromState.get());
    ASSERT_NE (settings, nullptr);
    EXPECT_EQ (settings->level.get(), 1);
    // The State mentions only level, so the label keeps the default it was created with.
    EXPECT_EQ (settings->label.get(), "none");
    EXPECT_TRUE (reports().isEmpty()) << context.getText();

    // An abstract class gives null and a message quoting the State, not an object that is half
    // usable.
    EXPECT_EQ (findClass ("SampleAbstractItem")->createObjectFromState (context, parse ("{ size = 1 }"), nullptr), nullptr);
    EXPECT_EQ (reports(), juce::StringArray ("Error: Could not create object \"{size = 1}\""));
}

TEST_F (CoreObjectImporter, CreateObjectFromStateNeedsAClass)
{
    // Without a class asked for, the State itself has to name one. This is unlike the class's own
    // createObjectFromState, which supplies itself.
    EXPECT_EQ (createObjectFromState (context, parse ("{ size = 1 }"), false, nullptr), nullptr);
    EXPECT_EQ (reports(), juce::StringArray ("Error: no class expression"));

    collected.clear();
    EXPECT_EQ (createObjectFromState (context, parse ("'NoSuchClass { size = 1 }"), false, nullptr), nullptr);
    ASSERT_EQ (reports().size(), 1);
    EXPECT_TRUE (reports()[0].contains ("NoSuchClass")) << context.getText();
}

TEST_F (CoreObjectImporter, ObjectsSurviveTheRoundTripThroughStateAndText)
{
    auto original = createSample<SampleHolder> ("SampleHolder");
    original->title.set ("Stage left");

    // A subclass with an extra variable is used so that losing the class on the way would also
    // lose a value.
    auto* special = dynamic_cast<SampleSpecialItem*> (findClass ("SampleSpecialItem")->createObject (original.get()));
    special->name.set ("spot");
    special->size.set (40);
    special->extra.set (-3);
    special->setUid (0x31);
    original->setHeld (special);
    // Owner and link point to the same object. The copy has to restore that sharing and not make
    // two objects.
    original->link = special;

    for (bool omitDefaults : { false, true })
    {
        SCOPED_TRACE (omitDefaults ? "omitting defaults" : "complete");
        // Both forms must lead to equal objects: what is omitted as a default has to come back
        // when the copy is created.
        const auto state = Object::exportState (*original, omitDefaults, true);

        // Through the text form as well: what a file holds.
        for (const auto& source : { state, parse (state->toText()) })
        {
            CreatedPtr<SampleHolder> copy (dynamic_cast<SampleHolder*> (createObjectFromState (context, source, false, nullptr)));
            ASSERT_NE (copy, nullptr);

            EXPECT_TRUE (copy->equals (*original));
            EXPECT_EQ (copy->title.get(), "Stage left");
            ASSERT_NE (copy->held, nullptr);
            // The copy has a held object of its own, although its State has the uid of the
            // original's.
            EXPECT_NE (copy->held, original->held);
            EXPECT_EQ (copy->held->getClass(), findClass ("SampleSpecialItem"));
            EXPECT_TRUE (copy->held->equals (*special));
            // Shows that the link was resolved within the copy and does not lead back to the
            // original.
            EXPECT_EQ (copy->link, copy->held);
        }
    }

    EXPECT_TRUE (reports().isEmpty()) << context.getText();
}

TEST_F (CoreObjectImporter, ObjectsSurviveTheRoundTripThroughAFile)
{
    const juce::TemporaryFile temporary (".state");
    const auto file = temporary.getFile();

    auto original = createSample<SampleSettings> ("SampleSettings");
    // Two values are moved off their defaults, one directly and one in the embedded item. The
    // object loaded later starts from defaults, so finding them there proves that they came from
    // the file.
    original->level.set (7);
    original->item.name.set ("desk");

    ASSERT_TRUE (saveObjectToFile (*original, file, context, true)) << context.getText();

    auto loaded = createSample<SampleSettings> ("SampleSettings");
    ASSERT_TRUE (loadObjectFromFile (*loaded, context, file)) << context.getText();
    EXPECT_TRUE (loaded->equals (*original));
    EXPECT_EQ (loaded->level.get(), 7);
    EXPECT_EQ (loaded->item.name.get(), "desk");
    // Never changed, so it must come out as 7 whether or not the file mentions it.
    EXPECT_EQ (loaded->item.size.get(), 7);

    file.deleteFile();
    // Removes the companion file that may lie beside the main one, so the test leaves nothing
    // behind.
    file.getSiblingFile (file.getFileName() + ".bin").deleteFile();
    // With the file gone, loading has to fail.
    EXPECT_FALSE (loadObjectFromFile (*loaded, context, file));
}

//==============================================================================
/** A space with two holders attached to it, as the objects of one document. */
class SpaceWithHolders
{
public:
    SpaceWithHolders()
    {
        // Loops over the addresses of the two members, so each pass fills in one of them. The
        // space is already built at this point, and each holder takes it as parent, gets a
        // reference and is attached to it.
        for (auto* holder : { &source, &target })
        {
            *holder = dynamic_cast<SampleHolder*> (findClass ("SampleHolder")->createObject (&space));
            (*holder)->addReference();
            (*holder)->attach (&space, nullptr, &space);
        }
    }

    ~SpaceWithHolders()
    {
        // Gives back the references taken in the constructor. This happens before the members are
        // destroyed, so the space still exists when the holders let go.
        source->releaseReference();
        target->releaseReference();
    }

    /** Gives the source a held item with these values, registered in the space. */
    SampleItem& fillSource (const juce::String& name, int size)
    {
        // Created with the source as parent and then handed to it, after which the item has a uid
        // and can be found in the space.
        auto* item = dynamic_cast<SampleItem*> (findClass ("SampleItem")->createObject (source));
        item->name.set (name);
        item->size.set (size);
        source->setHeld (item);
        return *item;
    }

    // Declared first, so it is built before the two pointers that refer to objects in it are set.
    ObjectSpace space;
    SampleHolder* source = nullptr;
    SampleHolder* target = nullptr;
};

TEST_F (CoreObjectImporter, AnImportReusesTheObjectItsSpaceHoldsUnderTheUid)
{
    SpaceWithHolders objects;
    auto& item = objects.fillSource ("lamp", 25);
    const auto uid = item.getUid();
    // The rest of the test depends on the item being registered: without a uid the State could not
    // refer to it.
    ASSERT_NE (uid, 0u);
    ASSERT_EQ (objects.space.findObject (uid), &item);

    // The State does not mention size: the reused object is re-initialised, so size is back at its
    // default before the State is read.
    auto state = makeState();
    auto child = parse ("{ name = \"moved\" }");
    // The uid of an existing object is what turns this from a creation into a reuse.
    child->uid = uid;
    state->addVariable ("held", makeState());
    // Wraps the child as an owned object inside the variable held, the form in which an exporter
    // nests a held item.
    state->getVariableValue (0)->setOwnedState (child);

    EXPECT_TRUE (importInto (*objects.target, state));
    // The same address, now held by the target and with the target as parent: the object was
    // moved, not duplicated.
    EXPECT_EQ (objects.target->held, &item);
    EXPECT_EQ (item.getParent(), objects.target);
    EXPECT_EQ (item.name.get(), "moved");
    // 3 and not 25: without the re-initialisation the old size would survive under a State that
    // never mentions it.
    EXPECT_EQ (item.size.get(), 3);
    EXPECT_TRUE (reports().isEmpty()) << context.getText();
}

TEST_F (CoreObjectImporter, CopyThroughStateMakesNewObjectsInTheSameSpace)
{
    SpaceWithHolders objects;
    auto& item = objects.fillSource ("lamp", 25);
    objects.source->title.set ("Rig");
    // Both uids are noted beforehand, since the copy must neither reuse the first nor alter the
    // second.
    const auto itemUid = item.getUid();
    const auto targetUid = objects.target->getUid();

    ASSERT_TRUE (copyObjectThroughState (*objects.source, *objects.target, context)) << context.getText();

    auto* copied = dynamic_cast<SampleItem*> (objects.target->held);
    ASSERT_NE (copied, nullptr);
    // If the copy took over the item's uid, the import would find the source's own item in the
    // shared space and move it, as the previous test shows. A new object with a new uid avoids
    // that.
    EXPECT_NE (copied, &item);
    EXPECT_NE (copied->getUid(), itemUid);
    EXPECT_EQ (objects.space.findObject (copied->getUid()), copied);
    EXPECT_EQ (copied->getParent(), objects.target);
    EXPECT_EQ (copied->name.get(), "lamp");
    EXPECT_EQ (copied->size.get(), 25);
    EXPECT_EQ (objects.target->title.get(), "Rig");
    // The target receives the source's values but keeps its own identity.
    EXPECT_EQ (objects.target->getUid(), targetUid);

    // The source still has its own object, untouched.
    EXPECT_EQ (objects.source->held, &item);
    EXPECT_EQ (item.getParent(), objects.source);
    // One reference, from the source: the copying has left none of its own behind.
    EXPECT_EQ (item.getReferenceCount(), 1);
    EXPECT_EQ (objects.space.findObject (itemUid), &item);
    EXPECT_TRUE (reports().isEmpty()) << context.getText();
}

} // namespace
} // namespace zek::test::objectstate
