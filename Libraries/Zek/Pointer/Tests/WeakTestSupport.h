#pragma once

// Classes and a fixture shared by the weak-pointer, variable-address and view tests: counted items in
// a named object space, a holder declaring weak pointers, and a current service collecting reports.

#include "Zek/Core/Tests/StateRoundTrip.h"
#include "Zek/Application/Program.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/Tests/TestClasses.h"
#include "Zek/Pointer/ObjectSpace.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <gtest/gtest.h>

namespace zek::weaktest
{
using test::throughText;
using test::throughBinary;


/** A counted item with a nested record three variables deep (record.pair.first). */
class WeakItem : public Object
{
public:
    test::TestRecord record;
};

/** An item of an unrelated class. */
class WeakStranger : public Object {};

/** Declares a typed and an untyped weak pointer. */
class WeakHolder : public Object
{
public:
    WeakPointer<WeakItem> item;
    ObjectWeakPointer any;
};

class WeakItemClass : public CppClassOf<WeakItem, WeakItemClass>
{
public:
    WeakItemClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (WeakItem, record, "TestRecord", false) } }) {}
};

class WeakStrangerClass : public CppClassOf<WeakStranger, WeakStrangerClass>
{
public:
    WeakStrangerClass() : CppClassOf ({ "Object" }) {}
};

class WeakHolderClass : public CppClassOf<WeakHolder, WeakHolderClass>
{
public:
    WeakHolderClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (WeakHolder, item, "WeakPointer(WeakItem)", false),
        ZEK_VARIABLE (WeakHolder, any, "ObjectWeakPointer", false) } }) {}
};

/** A record whose "values" are editable only while "lock.first" holds 0: editability depends on the
    variable "lock" (declared as a dependency), not on what lies below it. */
class LockedRecord : public Object
{
public:
    test::TestPair lock;
    test::TestPair values;

    bool isVariableEditable (const Object& variable, VariableDependenciesDeclarator& declarator) const override
    {
        if (&variable == &values || variable.isDescendantOf (values, true))
        {
            declarator.declareDependency (const_cast<test::TestPair&> (lock));
            return lock.first.get() == 0;
        }

        return Object::isVariableEditable (variable, declarator);
    }
};

class LockedRecordClass : public CppClassOf<LockedRecord, LockedRecordClass>
{
public:
    LockedRecordClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (LockedRecord, lock, "TestPair", false),
                                                                ZEK_VARIABLE (LockedRecord, values, "TestPair", false) } }) {}
};

class WeakTestLibrary : public Library
{
public:
    WeakTestLibrary()
    {
        addClass<WeakItemClass> ("WeakItem");
        addClass<WeakStrangerClass> ("WeakStranger");
        addClass<WeakHolderClass> ("WeakHolder");
        addClass<LockedRecordClass> ("LockedRecord");
    }

    ~WeakTestLibrary() override
    {
        undeclare();

        for (auto* name : { "LockedRecord", "WeakHolder", "WeakStranger", "WeakItem" })
            removeClass (findOwnClass (name));
    }

    juce::String getLibraryName() const override    { return "WeakTests"; }
};

/** The object model with the test classes, a program, a current service collecting reports and a
    space named "launcher". */
class WeakModelTest : public ::testing::Test
{
protected:
    WeakModelTest()
    {
        if (auto* topLevel = TopLevelLibrary::getInstanceWithoutCreating())
            topLevel->addLibrary (std::make_unique<WeakTestLibrary>());

        space.name.setValue ("launcher", Notify::no);
    }

    ~WeakModelTest() override
    {
        for (auto* object : held)
            object->releaseReference();

        if (auto* topLevel = TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("WeakTests");
        }
    }

    /** A new counted object of the class, attached to the space (with that uid when not 0). The
        fixture holds one reference until the end of the test unless keep is false. */
    template <class T>
    T* addHeld (const char* className, juce::uint64 uid = 0, bool keep = true)
    {
        auto* cls = findClass (className);
        auto* object = dynamic_cast<T*> (cls->createObject());
        object->addReference();
        object->setUid (uid);
        object->attach (&space, cls, nullptr);

        if (keep)
            held.push_back (object);

        return object;
    }

    /** Loads a State into a pointer through the importer; the reports go to the capture. */
    bool loadInto (Object& object, const StatePtr& state)
    {
        return loadObjectFromState (object, capture.getService().getExecutionContext(), state, false);
    }

    juce::StringArray warnings() const
    {
        juce::StringArray found;

        for (auto& line : capture.getLines())
            if (line.startsWith ("Warning") || line.startsWith ("Error"))
                found.add (line);

        return found;
    }

    test::ScopedTestObjectModel model;
    Program program { "weak tests" };
    test::ScopedReportCapture capture;
    ObjectSpace space;
    std::vector<Object*> held;
};

} // namespace zek::weaktest
