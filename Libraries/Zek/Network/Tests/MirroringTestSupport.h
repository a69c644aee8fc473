#pragma once

// Classes and a fixture for the tests of object-space mirroring: a root holding a counter and
// vectors of items (one of them "internal", one read-only), a read-only number, items with a plain and an "internal" value, and a
// service that owns one object space named "data" and runs the test's jobs on its thread.

#include "Zek/Atomic/Integer.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Network/DiffObjectSpaceMessage.h"
#include "Zek/Network/ObjectSpaceMirrorer.h"
#include "Zek/Network/StoreMessageProcessor.h"
#include "Zek/Network/Tests/ServiceTestSupport.h"
#include "Zek/Pointer/ObjectSpace.h"
#include "Zek/Standard/StandardEnumerations.h"

namespace zek::mirrortest
{

using namespace servicetest;

class MirrorItem : public Object
{
public:
    Integer value;
    Integer secret;     // declared "internal"
    ActivationState activation;
};

class MirrorRoot : public Object
{
public:
    Integer counter;
    OwnedVector<MirrorItem> items;
    OwnedVector<MirrorItem> others;
    OwnedVector<MirrorItem> scratch;    // declared "internal"
    Integer sealed;                     // read-only
    OwnedVector<MirrorItem> sealedItems;    // read-only
};

/** A service that owns the space "data" as its variable "space". */
class MirrorService : public ScriptedService
{
public:
    explicit MirrorService (const juce::String& serviceName, Recorder* recorder = nullptr)
        : ScriptedService (serviceName, recorder)
    {
        space.setParent (this);
        space.name.setValue ("data", Notify::no);
        space.setOwnerService (this);
    }

    ~MirrorService() override
    {
        // Before the space goes: the loop uses it.
        stop (5000);
    }

    ObjectSpace space;
};

class MirrorItemClass : public CppClassOf<MirrorItem, MirrorItemClass>
{
public:
    MirrorItemClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (MirrorItem, value, "Integer", false),
        ZEK_VARIABLE (MirrorItem, secret, "Integer", false, { { "internal", "true" } }),
        ZEK_VARIABLE (MirrorItem, activation, "ActivationState", false) } }) {}
};

class MirrorRootClass : public CppClassOf<MirrorRoot, MirrorRootClass>
{
public:
    MirrorRootClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (MirrorRoot, counter, "Integer", false),
        ZEK_VARIABLE (MirrorRoot, items, "OwnedVector(MirrorItem)", false),
        ZEK_VARIABLE (MirrorRoot, others, "OwnedVector(MirrorItem)", false),
        ZEK_VARIABLE (MirrorRoot, scratch, "OwnedVector(MirrorItem)", false, { { "internal", "true" } }),
        ZEK_VARIABLE (MirrorRoot, sealed, "Integer", true),
        ZEK_VARIABLE (MirrorRoot, sealedItems, "OwnedVector(MirrorItem)", true) } }) {}
};

class MirrorServiceClass : public CppClassOf<MirrorService, MirrorServiceClass>
{
public:
    MirrorServiceClass() : CppClassOf ({ "Service", true, {}, { ZEK_VARIABLE (MirrorService, space, "ObjectSpace", false) } }) {}
};

class MirrorTestLibrary : public Library
{
public:
    MirrorTestLibrary()
    {
        addClass<MirrorItemClass> ("MirrorItem");
        addClass<MirrorRootClass> ("MirrorRoot");
        addClass<MirrorServiceClass> ("MirrorService");
    }

    juce::String getLibraryName() const override    { return "MirrorTests"; }
};

/** A new item with a value, not yet held by anything. */
inline MirrorItem* makeItem (int value)
{
    auto* item = dynamic_cast<MirrorItem*> (findClass ("MirrorItem")->createObject());
    item->value.setValue (value, Notify::no);
    return item;
}

/** A new root with the items of the values in "items", made the root of space. */
inline MirrorRoot* makeRoot (ObjectSpace& space, std::initializer_list<int> values)
{
    auto* root = dynamic_cast<MirrorRoot*> (findClass ("MirrorRoot")->createObject());

    for (auto v : values)
        root->items.append (makeItem (v), false);

    space.setRootObject (root, true);
    return root;
}

/** The object model with the service test classes and these, and a program. */
class MirrorModelTest : public ServiceModelTest
{
protected:
    MirrorModelTest()
    {
        TopLevelLibrary::getInstance()->addLibrary (std::make_unique<MirrorTestLibrary>());
    }

    ~MirrorModelTest() override
    {
        if (auto* topLevel = TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("MirrorTests");
        }
    }
};

} // namespace zek::mirrortest
