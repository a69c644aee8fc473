#pragma once

// Small reflected classes for the tests of owned vectors and maps (a named layer and a class derived
// from it, a labelled widget, a composition declaring a list of layers and a map of widgets),
// registered by a test library over the whole object model, views that count changes and deletions,
// and the State forms carried through text and binary.

#include "Zek/Core/Tests/StateRoundTrip.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Container/ObjectMap.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/StringVector.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/Tests/TestClasses.h"
#include "Zek/Core/View.h"
#include "Zek/Pointer/ObjectSpace.h"

#include <gtest/gtest.h>

#include <map>

namespace zek::vectortest
{

/** An element with a name and a number; its class is "TestLayer", friendly name "Layer". */
class TestLayer : public Object
{
public:
    StringObject name;
    Integer depth;
};

/** Derives from the layer: an element of a layer list with a class of its own. */
class TestSubLayer : public TestLayer
{
};

/** Labelled by a "label" string; unrelated to layers. */
class TestWidget : public Object
{
public:
    StringObject label;
};

/** Holds a list of layers and a map of widgets per text, as declared variables. */
class TestComposition : public Object
{
public:
    OwnedVector<TestLayer> layers;
    ObjectMap widgets;
};

class TestLayerClass : public CppClassOf<TestLayer, TestLayerClass>
{
public:
    TestLayerClass() : CppClassOf ({ "Object", false, { { "friendlyName", "\"Layer\"" } },
                                     { ZEK_VARIABLE (TestLayer, name, "String", false),
                                       ZEK_VARIABLE (TestLayer, depth, "Integer", false) } }) {}
};

class TestSubLayerClass : public CppClassOf<TestSubLayer, TestSubLayerClass>
{
public:
    TestSubLayerClass() : CppClassOf ({ "TestLayer" }) {}
};

class TestWidgetClass : public CppClassOf<TestWidget, TestWidgetClass>
{
public:
    TestWidgetClass() : CppClassOf ({ "Object", false, { { "friendlyName", "\"Widget\"" } },
                                      { ZEK_VARIABLE (TestWidget, label, "String", false) } }) {}
};

class TestCompositionClass : public CppClassOf<TestComposition, TestCompositionClass>
{
public:
    TestCompositionClass() : CppClassOf ({ "Object", false, {},
                                           { ZEK_VARIABLE (TestComposition, layers, "OwnedVector(TestLayer)", false),
                                             ZEK_VARIABLE (TestComposition, widgets, "Map({key=String,value=TestWidget})", false) } }) {}
};

class VectorTestLibrary : public Library
{
public:
    VectorTestLibrary()
    {
        addClass<TestLayerClass> ("TestLayer");
        addClass<TestSubLayerClass> ("TestSubLayer");
        addClass<TestWidgetClass> ("TestWidget");
        addClass<TestCompositionClass> ("TestComposition");
    }

    juce::String getLibraryName() const override    { return "VectorTests"; }
};

/** The object model with the test classes for its lifetime. */
class ScopedVectorModel
{
public:
    ScopedVectorModel()
    {
        initializeObjectModel().addLibrary (std::make_unique<VectorTestLibrary>());
    }

    ~ScopedVectorModel()
    {
        if (auto* topLevel = TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("VectorTests");
        }

        shutdownObjectModel();
    }
};

/** Counts objectChanged per viewed object; onChange runs after the count. */
class ChangeCounter : public View
{
public:
    std::map<const Object*, int> counts;
    std::function<void (Object&)> onChange;

    void objectChanged (Object& viewed, Object&) override
    {
        ++counts[&viewed];

        if (onChange)
            onChange (viewed);
    }

    int of (const Object& object) const
    {
        auto found = counts.find (&object);
        return found != counts.end() ? found->second : 0;
    }
};

/** Remembers which of the objects it watches were destroyed. */
class DeletionWatcher : public View
{
public:
    std::map<const Object*, int> deleted;
    void objectDeleted (Object& object) override    { ++deleted[&object]; }
    bool wasDeleted (const Object& object) const    { return deleted.count (&object) != 0; }
};

/** A new counted layer at count 0: the first holder takes it. */
inline TestLayer* newLayer (const juce::String& name, int depth = 0)
{
    auto* layer = static_cast<TestLayer*> (TestLayerClass::getInstance()->createObject (nullptr));
    layer->name.setValue (name, Notify::no);
    layer->depth.setValue (depth, Notify::no);
    return layer;
}

/** A new counted string at count 0. */
inline StringObject* newString (const juce::String& text)
{
    auto* string = static_cast<StringObject*> (findClass ("String")->createObject (nullptr));
    string->setValue (text, Notify::no);
    return string;
}

/** The State read back from its text form and from its binary form. */
inline std::vector<StatePtr> carriedForms (const StatePtr& state)
{
    std::vector<StatePtr> forms;

    forms.push_back (test::throughText (state));
    forms.push_back (test::throughBinary (state));
    return forms;
}

} // namespace zek::vectortest
