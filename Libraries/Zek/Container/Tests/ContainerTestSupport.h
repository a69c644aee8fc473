#pragma once

// Shared pieces of the tests of selections and options: named items of two classes, a group of
// settings switched on and off together, and the object model with them registered.

#include "Zek/Atomic/Tests/AtomicTestSupport.h"

#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/NameableObject.h"
#include "Zek/Container/ObjectOption.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Pointer/ObjectSpace.h"

namespace zek::containertest
{

using namespace zek::atomictest;

/** A named item; its name is what a selection shows. */
class ContainerTestItem : public NameableObject
{
public:
    ContainerTestItem() = default;
};

/** A second class of items, for grouping by class. */
class ContainerTestOtherItem : public NameableObject
{
public:
    ContainerTestOtherItem() = default;
};

class ContainerTestItemClass : public CppClassOf<ContainerTestItem, ContainerTestItemClass>
{
public:
    ContainerTestItemClass() : CppClassOf ({ "NameableObject" }) {}
};

class ContainerTestOtherItemClass : public CppClassOf<ContainerTestOtherItem, ContainerTestOtherItemClass>
{
public:
    ContainerTestOtherItemClass() : CppClassOf ({ "NameableObject", false, { { "friendlyName", "\"Gadget\"" } } }) {}
};

/** A group of settings: a level that applies only while "enabled" is on. */
class ContainerTestSettings : public Optional
{
public:
    ContainerTestSettings()     { level.setParent (this); }
    Integer level;
};

class ContainerTestSettingsClass : public CppClassOf<ContainerTestSettings, ContainerTestSettingsClass>
{
public:
    ContainerTestSettingsClass() : CppClassOf ({ "Optional", false, {}, { ZEK_VARIABLE (ContainerTestSettings, level, "Integer", false) } }) {}
};

/** An owner with a declared option of positive reals and an option of an enumeration. */
class ContainerTestOptionHolder : public Object
{
public:
    ContainerTestOptionHolder()
    {
        minimumSize.setParent (this);
        orientation.setParent (this);
    }

    ObjectOption minimumSize;
    ObjectOption orientation;
};

class ContainerTestOptionHolderClass : public CppClassOf<ContainerTestOptionHolder, ContainerTestOptionHolderClass>
{
public:
    ContainerTestOptionHolderClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (ContainerTestOptionHolder, minimumSize, "Option(PositiveReal)", false),
        ZEK_VARIABLE (ContainerTestOptionHolder, orientation, "Option(AtomicTestOrientation)", false) } }) {}
};

class ContainerTestLibrary : public Library
{
public:
    ContainerTestLibrary()
    {
        addClass<ContainerTestItemClass> ("ContainerTestItem");
        addClass<ContainerTestOtherItemClass> ("ContainerTestOtherItem");
        addClass<ContainerTestSettingsClass> ("ContainerTestSettings");
        addClass<ContainerTestOptionHolderClass> ("ContainerTestOptionHolder");
    }

    juce::String getLibraryName() const override    { return "ContainerTests"; }
};

/** The object model with the atomic and container test libraries, and a space for attached items. */
class ContainerModelTest : public AtomicModelTest
{
protected:
    ContainerModelTest()
    {
        TopLevelLibrary::getInstance()->addLibrary (std::make_unique<ContainerTestLibrary>());
    }

    ~ContainerModelTest() override
    {
        for (auto* item : items)
            item->releaseReference (true);

        items.clear();

        if (auto* topLevel = TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("ContainerTests");
        }
    }

    /** A counted item of the given class named name, held by the fixture; attached to the fixture's
        space when attach is set. */
    NameableObject* makeItem (const juce::String& name, bool attach = false, const char* className = "ContainerTestItem")
    {
        auto* item = dynamic_cast<NameableObject*> (findClass (className)->createObject());
        item->name.setValue (name, Notify::no);
        item->addReference();

        if (attach)
            item->attach (&space, nullptr, &space);

        items.push_back (item);
        return item;
    }

    /** Deletes an item held by the fixture. */
    void deleteItem (Object* item)
    {
        items.erase (std::remove (items.begin(), items.end(), item), items.end());
        item->releaseReference (true);
    }

    ObjectSpace space;
    std::vector<Object*> items;
};

} // namespace zek::containertest
