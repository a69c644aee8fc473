#pragma once

// Shared pieces of the pointer tests: small reflected classes to hold, a holder that declares one
// pointer of each kind, and the object model with them (and with the pointer classes, should the
// "Zek" library not carry them yet).

#include "Zek/Core/Tests/StateRoundTrip.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/StateObject.h"
#include "Zek/Core/Tests/TestClasses.h"
#include "Zek/Pointer/ObjectSpace.h"
#include "Zek/Pointer/ObjectNativeHandle.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectSharedPointer.h"

#include <gtest/gtest.h>

namespace zek::pointertest
{
using test::throughText;
using test::throughBinary;


/** A counted value with one declared Integer; it can report its own destruction. */
class PointerTestItem : public Object
{
public:
    ~PointerTestItem() override
    {
        if (destroyed != nullptr)
            *destroyed = true;
    }

    Integer value;
    bool* destroyed = nullptr;
};

/** A subclass, so that a held object's class can differ from the pointer's target. */
class PointerTestSpecialItem : public PointerTestItem {};

/** Declares one pointer of each kind and a native handle. */
class PointerTestHolder : public Object
{
public:
    OwnedPointer<PointerTestItem> child;
    SharedPointer<PointerTestItem> shared;
    NativeHandle handle;
};

class PointerTestItemClass : public CppClassOf<PointerTestItem, PointerTestItemClass>
{
public:
    PointerTestItemClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (PointerTestItem, value, "Integer", false) } }) {}
};

class PointerTestSpecialItemClass : public CppClassOf<PointerTestSpecialItem, PointerTestSpecialItemClass>
{
public:
    PointerTestSpecialItemClass() : CppClassOf ({ "PointerTestItem" }) {}
};

class PointerTestHolderClass : public CppClassOf<PointerTestHolder, PointerTestHolderClass>
{
public:
    PointerTestHolderClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (PointerTestHolder, child, "OwnedPointer(PointerTestItem)", false,
                      { { "displayInElementTree", "true" }, { "displayTypeSelector", "false" } }),
        ZEK_VARIABLE (PointerTestHolder, shared, "SharedPointer(PointerTestItem)", false),
        ZEK_VARIABLE (PointerTestHolder, handle, "NativeHandle", false) } }) {}
};

/** The pointer classes (when "Zek" does not register them yet), "State" (likewise) and the test classes. */
class PointerTestLibrary : public Library
{
public:
    PointerTestLibrary()
    {
        ownsPointerClasses = ObjectOwnedPointerClass::getInstance() == nullptr;
        ownsStateClass = StateObjectClass::getInstance() == nullptr;

        if (ownsPointerClasses)
        {
            addClass<ObjectOwnedPointerClass> ("ObjectOwnedPointer");
            addClassGenerator ("OwnedPointer", std::make_unique<OwnedPointerClassGenerator>());
            addClass<ObjectSharedPointerClass> ("ObjectSharedPointer");
            addClassGenerator ("SharedPointer", std::make_unique<SharedPointerClassGenerator>());
            addClass<NativeHandleClass> ("NativeHandle");
        }

        if (ownsStateClass)
            addClass<StateObjectClass> ("State");

        addClass<PointerTestItemClass> ("PointerTestItem");
        addClass<PointerTestSpecialItemClass> ("PointerTestSpecialItem");
        addClass<PointerTestHolderClass> ("PointerTestHolder");
    }

    ~PointerTestLibrary() override
    {
        undeclare();

        for (auto* name : { "PointerTestHolder", "PointerTestSpecialItem", "PointerTestItem" })
            removeClass (findOwnClass (name));

        if (ownsStateClass)
            removeClass (findOwnClass ("State"));

        if (ownsPointerClasses)
        {
            removeClass (findOwnClass ("NativeHandle"));
            removeClassGenerator ("SharedPointer");
            removeClass (findOwnClass ("ObjectSharedPointer"));
            removeClassGenerator ("OwnedPointer");
            removeClass (findOwnClass ("ObjectOwnedPointer"));
        }
    }

    juce::String getLibraryName() const override    { return "PointerTests"; }

private:
    bool ownsPointerClasses = false;
    bool ownsStateClass = false;
};

/** The object model with the test library and a current service collecting reports. */
class PointerModelTest : public ::testing::Test
{
protected:
    PointerModelTest()
    {
        initializeObjectModel().addLibrary (std::make_unique<PointerTestLibrary>());
    }

    ~PointerModelTest() override
    {
        if (auto* topLevel = TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("PointerTests");
        }

        shutdownObjectModel();
    }

    /** A new counted item (count 0) of the given class with the given value. */
    static PointerTestItem* makeItem (int value, const char* className = "PointerTestItem")
    {
        auto* item = dynamic_cast<PointerTestItem*> (findClass (className)->createObject());
        item->value.setValue (value, Notify::no);
        return item;
    }

    /** A new holder of class PointerTestHolder, held by the returned unique holder. */
    static std::unique_ptr<PointerTestHolder, void (*) (PointerTestHolder*)> makeHolder()
    {
        auto* holder = dynamic_cast<PointerTestHolder*> (findClass ("PointerTestHolder")->createObject());
        holder->addReference();
        return { holder, [] (PointerTestHolder* h) { h->releaseReference (true); } };
    }

    test::ScopedReportCapture capture;
};

} // namespace zek::pointertest
