#include "Zek/Container/Tests/ContainerTestSupport.h"

#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/SelectionAccessor.h"
#include "Zek/Core/Tests/TestClasses.h"

namespace zek::containertest
{
namespace
{

/** A nested part of a shape, so that edits below a selected object have a path to follow. */
class AccessorTestBox : public Object
{
public:
    AccessorTestBox()   { width.setParent (this); }
    Integer width;
};

/** A selectable shape; locked makes every variable read-only, atomic makes its owner record changes
    of its variables as its own. */
class AccessorTestShape : public NameableObject
{
public:
    AccessorTestShape()
    {
        size.setParent (this);
        box.setParentAndVariables (this);
        boxes.setParent (this);
    }

    Integer size;
    AccessorTestBox box;
    OwnedVector<AccessorTestBox> boxes;
    bool locked = false;
    bool atomic = false;

    bool isVariableEditable (const Object& variable, VariableDependenciesDeclarator& declarator) const override
    {
        return ! locked && NameableObject::isVariableEditable (variable, declarator);
    }

    bool isVariableChangeAtomic (Object&) override      { return atomic; }
};

class AccessorTestBoxClass : public CppClassOf<AccessorTestBox, AccessorTestBoxClass>
{
public:
    AccessorTestBoxClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (AccessorTestBox, width, "Integer", false) } }) {}
};

class AccessorTestShapeClass : public CppClassOf<AccessorTestShape, AccessorTestShapeClass>
{
public:
    AccessorTestShapeClass() : CppClassOf ({ "NameableObject", false, {}, {
        ZEK_VARIABLE (AccessorTestShape, size, "Integer", false),
        ZEK_VARIABLE (AccessorTestShape, box, "AccessorTestBox", false),
        ZEK_VARIABLE (AccessorTestShape, boxes, "OwnedVector(AccessorTestBox)", false) } }) {}
};

class AccessorTestLibrary : public Library
{
public:
    AccessorTestLibrary()
    {
        if (findClass ("Accessor") == nullptr)
            addClass<AccessorClass> ("Accessor");

        addClass<SelectionAccessorClass> ("SelectionAccessor");
        addClass<AccessorTestBoxClass> ("AccessorTestBox");
        addClass<AccessorTestShapeClass> ("AccessorTestShape");
    }

    juce::String getLibraryName() const override    { return "SelectionAccessorTests"; }
};

/** Keeps the names of the sections entered (transactions enter "Transaction " + name). */
class SectionRecorder : public ExecutionContextView
{
public:
    explicit SectionRecorder (juce::StringArray& target) : sections (target) {}
    void enterSection (const juce::String& name) override   { sections.add (name); }

private:
    juce::StringArray& sections;
};

/** Every value an observed object had when it signalled a change. */
class ValueHistory : public View
{
public:
    std::vector<int> values;
    void objectChanged (Object& viewed, Object&) override   { values.push_back (dynamic_cast<Integer&> (viewed).getValue()); }
};

class ContainerSelectionAccessor : public ContainerModelTest
{
protected:
    ContainerSelectionAccessor()
    {
        TopLevelLibrary::getInstance()->addLibrary (std::make_unique<AccessorTestLibrary>());
        capture.getService().getExecutionContext().addView (std::make_unique<SectionRecorder> (sections));
    }

    ~ContainerSelectionAccessor() override
    {
        // The shapes go before the library that holds their class.
        selection.clear (false);

        for (auto* item : items)
            item->releaseReference (true);

        items.clear();

        if (auto* topLevel = TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("SelectionAccessorTests");
        }
    }

    AccessorTestShape* makeShape (const juce::String& name, int size)
    {
        auto* shape = dynamic_cast<AccessorTestShape*> (makeItem (name, true, "AccessorTestShape"));
        shape->size.setValue (size, Notify::no);
        shape->box.width.setValue (size, Notify::no);
        return shape;
    }

    juce::StringArray sections;     // before the capture, whose context writes into it
    test::ScopedReportCapture capture;
    ObjectSelection selection;
    SelectionAccessor accessor { &selection, &space };
};

TEST_F (ContainerSelectionAccessor, OneSelectedObjectEditsOnlyThatObjectUnderThePlainName)
{
    auto* a = makeShape ("A", 1);
    auto* b = makeShape ("B", 1);
    selection.select (a);

    accessor.assign (a->size, Integer (5), "Set Size", nullptr);
    EXPECT_EQ (a->size.getValue(), 5);
    EXPECT_EQ (b->size.getValue(), 1);
    EXPECT_EQ (sections, juce::StringArray ("Transaction Set Size"));

    // Without any selection, too.
    SelectionAccessor alone;
    alone.assign (b->size, Integer (6), "Set Size", nullptr);
    EXPECT_EQ (b->size.getValue(), 6);
    EXPECT_EQ (a->size.getValue(), 5);
}

TEST_F (ContainerSelectionAccessor, AnEditBelowASelectedObjectReachesTheSameVariableOfEveryEditableSelectedObject)
{
    auto* a = makeShape ("A", 1);
    auto* b = makeShape ("B", 1);
    auto* c = makeShape ("C", 1);
    auto* outside = makeShape ("D", 1);
    c->locked = true;
    selection.set ({ a, b, c, b });     // b twice: still edited once

    ValueHistory history;
    history.attach (b->box.width);

    accessor.assign (a->box.width, Integer (7), "Set Width", nullptr);
    EXPECT_EQ (a->box.width.getValue(), 7);
    EXPECT_EQ (b->box.width.getValue(), 7);
    EXPECT_EQ (c->box.width.getValue(), 1);         // not editable: left out
    EXPECT_EQ (outside->box.width.getValue(), 1);   // not selected
    EXPECT_EQ (history.values, std::vector<int> { 7 });
    EXPECT_EQ (sections, juce::StringArray ("Transaction Set Width in " + selection.getDescription()));
    EXPECT_TRUE (selection.getDescription().contains ("C"));

    // An object below no selected object changes alone.
    sections.clear();
    accessor.assign (outside->size, Integer (8), "Set Size", nullptr);
    EXPECT_EQ (outside->size.getValue(), 8);
    EXPECT_EQ (a->size.getValue(), 1);
    EXPECT_EQ (sections, juce::StringArray ("Transaction Set Size"));

    // A selected object whose edited variable is not editable drops the whole edit.
    sections.clear();
    accessor.assign (c->size, Integer (9), "Set Size", nullptr);
    EXPECT_EQ (a->size.getValue(), 1);
    EXPECT_EQ (b->size.getValue(), 1);
    EXPECT_EQ (c->size.getValue(), 1);
    EXPECT_TRUE (sections.isEmpty());

    // Without a name: one volatile step for all of them, no transaction.
    accessor.assign (b->size, Integer (4), {}, nullptr);
    EXPECT_EQ (a->size.getValue(), 4);
    EXPECT_EQ (b->size.getValue(), 4);
    EXPECT_EQ (c->size.getValue(), 1);
    EXPECT_TRUE (sections.isEmpty());
}

TEST_F (ContainerSelectionAccessor, ThePathRunsThroughListElementsByPosition)
{
    auto* a = makeShape ("A", 1);
    auto* b = makeShape ("B", 1);
    auto* c = makeShape ("C", 1);

    auto addBoxes = [] (AccessorTestShape& shape, int count)
    {
        for (int i = 0; i < count; ++i)
            shape.boxes.append (findClass ("AccessorTestBox")->createObject(), false);
    };

    addBoxes (*a, 2);
    addBoxes (*b, 2);
    addBoxes (*c, 1);       // has no second box: nothing to edit there
    selection.set ({ a, b, c });

    auto widthOf = [] (AccessorTestShape& shape, int index)
    {
        return dynamic_cast<AccessorTestBox&> (*shape.boxes.getElement (index)).width.getValue();
    };

    auto& edited = dynamic_cast<AccessorTestBox&> (*a->boxes.getElement (1)).width;
    ASSERT_EQ (edited.getParent()->getParent(), &a->boxes);

    accessor.assign (edited, Integer (5), "Set Width", nullptr);
    EXPECT_EQ (widthOf (*a, 1), 5);
    EXPECT_EQ (widthOf (*b, 1), 5);
    EXPECT_EQ (widthOf (*a, 0), 0);
    EXPECT_EQ (widthOf (*b, 0), 0);
    EXPECT_EQ (widthOf (*c, 0), 0);
    EXPECT_EQ (sections, juce::StringArray ("Transaction Set Width in A, B and C"));
}

TEST_F (ContainerSelectionAccessor, TheBackupCopiesEveryEditedObjectAndSurvivesItsDeletion)
{
    auto* a = makeShape ("A", 2);
    auto* b = makeShape ("B", 3);
    auto* c = makeShape ("C", 4);
    selection.set ({ a, b, c });

    std::unique_ptr<Object> made (accessor.createBackup (b->size));
    auto* backup = dynamic_cast<SelectionAccessorBackup*> (made.get());
    ASSERT_NE (backup, nullptr);
    EXPECT_EQ (backup->getNumCopies(), 3);

    // The copies keep the values from before the edit, and have no parent.
    accessor.assign (b->size, Integer (10), {}, nullptr);
    auto* copyOfA = dynamic_cast<const Integer*> (backup->getCopy (a->size));
    ASSERT_NE (copyOfA, nullptr);
    EXPECT_EQ (copyOfA->getValue(), 2);
    EXPECT_EQ (copyOfA->getParent(), nullptr);
    EXPECT_EQ (backup->getCopy (a->box.width), nullptr);

    // An edited object destroyed during the edit loses its copy; the others still find theirs.
    deleteItem (c);
    selection.removeDeletedObjects();
    EXPECT_EQ (backup->getCopy (a->size), copyOfA);

    accessor.assign (b->size, Integer (10), "Drag", backup);
    EXPECT_EQ (a->size.getValue(), 10);
    EXPECT_EQ (b->size.getValue(), 10);
}

TEST_F (ContainerSelectionAccessor, AContinuousEditIsOneChangeFromTheBackup)
{
    struct Case { const char* name; bool atomic; std::vector<int> seenByB; };
    const Case cases[] =
    {
        // The intermediate step left the value: the final edit only signals and records it.
        { "own changes",     false, { 6, 6, 6 } },
        // The owner records the change as its own: the old value comes back first, unrecorded.
        { "atomic owner",    true,  { 6, 3, 6 } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* a = makeShape ("A", 2);
        auto* b = makeShape ("B", 3);
        a->atomic = b->atomic = c.atomic;
        selection.set ({ a, b });
        sections.clear();

        std::unique_ptr<Object> backup (accessor.createBackup (a->size));
        ValueHistory history;
        history.attach (b->size);

        accessor.assign (a->size, Integer (6), {}, nullptr);        // the drag
        accessor.assign (a->size, Integer (6), "Drag", backup.get());

        EXPECT_EQ (a->size.getValue(), 6);
        EXPECT_EQ (b->size.getValue(), 6);
        EXPECT_EQ (history.values, c.seenByB);
        EXPECT_EQ (sections, juce::StringArray ("Transaction Drag in A and B"));
    }
}

TEST_F (ContainerSelectionAccessor, ABackupOfAnotherKindStandsForTheEditedObjectAlone)
{
    auto* a = makeShape ("A", 2);
    auto* b = makeShape ("B", 3);
    a->atomic = b->atomic = true;
    selection.set ({ a, b });

    Accessor plain;
    std::unique_ptr<Object> backup (plain.createBackup (a->size));
    ValueHistory historyOfA, historyOfB;
    historyOfA.attach (a->size);
    historyOfB.attach (b->size);

    accessor.assign (a->size, Integer (6), {}, nullptr);
    accessor.assign (a->size, Integer (6), "Drag", backup.get());

    EXPECT_EQ (historyOfA.values, (std::vector<int> { 6, 2, 6 }));   // put back from the backup
    EXPECT_EQ (historyOfB.values, (std::vector<int> { 6 }));         // no copy: nothing put back (6 again is no change)
    EXPECT_EQ (b->size.getValue(), 6);
}

TEST_F (ContainerSelectionAccessor, IsRegisteredAsAnAccessor)
{
    auto* cls = findClass ("SelectionAccessor");
    ASSERT_NE (cls, nullptr);
    EXPECT_TRUE (cls->inheritsFrom (findClass ("Accessor")));

    std::unique_ptr<Object> made (cls->createObject());
    EXPECT_NE (dynamic_cast<SelectionAccessor*> (made.get()), nullptr);
}

} // namespace
} // namespace zek::containertest
