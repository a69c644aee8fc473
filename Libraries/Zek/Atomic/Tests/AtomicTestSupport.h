#pragma once

// Shared pieces of the tests of the atomic values: a few declared enumerations and holder classes,
// registered by a test library on top of the object model, a view that counts changes, a capture of
// the current execution context, and the State round trips through text and binary.

#include "Zek/Application/Program.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Atomic/AsyncTrigger.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/StringWithChoices.h"
#include "Zek/Atomic/Trigger.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/Tests/StateRoundTrip.h"
#include "Zek/Core/View.h"
#include "Zek/Network/Service.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace zek::atomictest
{
using test::expectRoundTrips;
using test::throughText;
using test::throughBinary;


//==============================================================================
// Declared enumerations.

class AtomicTestOrientation : public Enumeration
{
public:
    explicit AtomicTestOrientation (juce::int64 initialValue = 0);
};

/** horizontal = 0 (caption "Horizontal layout"), vertical = 1, diagonal = 2, none = 3. */
class AtomicTestOrientationClass : public EnumerationClassOf<AtomicTestOrientation, AtomicTestOrientationClass>
{
public:
    AtomicTestOrientationClass()
    {
        reserveElements (4);
        addElement ("horizontal", {}, 0, { { "us-en", "Horizontal layout" } });
        addElement ("vertical", {}, 1);
        addElement ("diagonal", {}, 2);
        addElement ("none", {}, 3);
    }
};

inline AtomicTestOrientation::AtomicTestOrientation (juce::int64 initialValue)
    : Enumeration (AtomicTestOrientationClass::getInstance(), initialValue) {}

/** A justification: "middleCenter" also answers to "centred"; values are not positions. */
class AtomicTestJustification : public Enumeration
{
public:
    explicit AtomicTestJustification (juce::int64 initialValue = 0);
};

class AtomicTestJustificationClass : public EnumerationClassOf<AtomicTestJustification, AtomicTestJustificationClass>
{
public:
    AtomicTestJustificationClass()
    {
        addElement ("topLeft", {}, 9);
        addElement ("middleCenter", "centred", 36);
        addElement ("middleLeft", "centredLeft", 33);
    }
};

inline AtomicTestJustification::AtomicTestJustification (juce::int64 initialValue)
    : Enumeration (AtomicTestJustificationClass::getInstance(), initialValue) {}

/** A class that declares "bitFlags": none = 0, a = 1, b = 2, c = 4. */
class AtomicTestFlags : public Enumeration
{
public:
    explicit AtomicTestFlags (juce::int64 initialValue = 0);
};

class AtomicTestFlagsClass : public EnumerationClassOf<AtomicTestFlags, AtomicTestFlagsClass>
{
public:
    AtomicTestFlagsClass() : EnumerationClassOf (AttributeTexts { { "bitFlags", "true" } })
    {
        addElement ("none", {}, 0);
        addElement ("a", {}, 1);
        addElement ("b", {}, 2);
        addElement ("c", {}, 4);
    }
};

inline AtomicTestFlags::AtomicTestFlags (juce::int64 initialValue)
    : Enumeration (AtomicTestFlagsClass::getInstance(), initialValue) {}

/** Flags where one element covers two bits and none is zero: a = 1, b = 2, ab = 3. */
class AtomicTestOverlapClass : public EnumerationClassOf<Enumeration, AtomicTestOverlapClass>
{
public:
    AtomicTestOverlapClass() : EnumerationClassOf (AttributeTexts { { "bitFlags", "true" } })
    {
        addElement ("a", {}, 1);
        addElement ("b", {}, 2);
        addElement ("ab", {}, 3);
    }
};

/** A single-valued class whose values are bits: none = 0, red = 1, green = 2, blue = 4. */
class AtomicTestColour : public Enumeration
{
public:
    explicit AtomicTestColour (juce::int64 initialValue = 0);
};

class AtomicTestColourClass : public EnumerationClassOf<AtomicTestColour, AtomicTestColourClass>
{
public:
    AtomicTestColourClass()
    {
        addElement ("none", {}, 0);
        addElement ("red", {}, 1);
        addElement ("green", {}, 2);
        addElement ("blue", {}, 4);
    }
};

inline AtomicTestColour::AtomicTestColour (juce::int64 initialValue)
    : Enumeration (AtomicTestColourClass::getInstance(), initialValue) {}

//==============================================================================
// Holders.

/** Values as variables of an owner: a trigger, an integer limited to [0, 10] by its declaration,
    colours declared as a set of flags, a text with choices and a plain integer. */
class AtomicTestHolder : public Object
{
public:
    AtomicTestHolder()
    {
        for (auto* variable : std::initializer_list<Object*> { &trigger, &level, &colours, &choice, &count })
            variable->setParent (this);
    }

    Trigger trigger;
    Integer level;
    AtomicTestColour colours;
    StringWithChoices choice;
    Integer count;
};

class AtomicTestHolderClass : public CppClassOf<AtomicTestHolder, AtomicTestHolderClass>
{
public:
    AtomicTestHolderClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (AtomicTestHolder, trigger, "Trigger", false),
        ZEK_VARIABLE (AtomicTestHolder, level, "Integer", false, { { "minimum", "0" }, { "maximum", "10" } }),
        ZEK_VARIABLE (AtomicTestHolder, colours, "AtomicTestColour", false, { { "bitFlags", "true" } }),
        ZEK_VARIABLE (AtomicTestHolder, choice, "StringWithChoices", false),
        ZEK_VARIABLE (AtomicTestHolder, count, "Integer", false) } }) {}
};

/** Two asynchronous triggers; records which of them its owners heard change. */
class AtomicTestAsyncHolder : public Object
{
public:
    AtomicTestAsyncHolder()
    {
        first.setParent (this);
        second.setParent (this);
    }

    AsyncTrigger first, second;
    std::vector<Object*> heard;
    std::function<void (Object&)> onHeard;

    void variableChanged (Object& variable, Object&) override
    {
        heard.push_back (&variable);

        if (onHeard)
            onHeard (variable);
    }

    int timesHeard (const Object& variable) const
    {
        return (int) std::count (heard.begin(), heard.end(), &variable);
    }
};

class AtomicTestAsyncHolderClass : public CppClassOf<AtomicTestAsyncHolder, AtomicTestAsyncHolderClass>
{
public:
    AtomicTestAsyncHolderClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (AtomicTestAsyncHolder, first, "AsyncTrigger", false),
        ZEK_VARIABLE (AtomicTestAsyncHolder, second, "AsyncTrigger", false) } }) {}
};

//==============================================================================
/** The library "AtomicTests". */
class AtomicTestLibrary : public Library
{
public:
    AtomicTestLibrary()
    {
        addClass<AtomicTestOrientationClass> ("AtomicTestOrientation");
        addClass<AtomicTestJustificationClass> ("AtomicTestJustification");
        addClass<AtomicTestFlagsClass> ("AtomicTestFlags");
        addClass<AtomicTestOverlapClass> ("AtomicTestOverlap");
        addClass<AtomicTestColourClass> ("AtomicTestColour");
        addClass<AtomicTestHolderClass> ("AtomicTestHolder");
        addClass<AtomicTestAsyncHolderClass> ("AtomicTestAsyncHolder");
    }

    juce::String getLibraryName() const override    { return "AtomicTests"; }
};

/** The object model with the test library, for the lifetime of a test. */
class AtomicModelTest : public ::testing::Test
{
protected:
    AtomicModelTest()
    {
        initializeObjectModel().addLibrary (std::make_unique<AtomicTestLibrary>());
    }

    ~AtomicModelTest() override
    {
        if (auto* topLevel = TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("AtomicTests");
        }

        shutdownObjectModel();
    }
};

//==============================================================================
/** Counts the changes heard of each observed object. */
class ChangeCounter : public View
{
public:
    std::map<const Object*, int> counts;

    void objectChanged (Object& viewed, Object&) override   { ++counts[&viewed]; }
    int of (const Object& object) const
    {
        auto found = counts.find (&object);
        return found != counts.end() ? found->second : 0;
    }
};

/** Counts the changes that each observed object signals itself (not those of its entries). */
class SelfChangeCounter : public ChangeCounter
{
public:
    void objectChanged (Object& viewed, Object& changedObject) override
    {
        if (&viewed == &changedObject)
            ChangeCounter::objectChanged (viewed, changedObject);
    }
};

/** Hands everything a context receives on to another one. */
class Forward : public ExecutionContextView
{
public:
    explicit Forward (ExecutionContext& t) : target (t) {}
    void warning (const juce::String& text) override         { target.warning (text); }
    void error (const juce::String& text) override           { target.error (text); }
    void information (const juce::String& text) override     { target.information (text); }
private:
    ExecutionContext& target;
};

/** A program and a service that is current on the calling thread; collects what the service's
    context receives as lines ("Error: ...", "Warning: ..."). */
class ScopedServiceThread
{
public:
    ScopedServiceThread() : current (&service)
    {
        service.getExecutionContext().addView (std::make_unique<Forward> (collected));
    }

    Service& getService() noexcept                  { return service; }
    juce::String getReports() const                 { return collected.getText(); }

private:
    Program program { "atomic tests" };
    Service service { "atomic" };
    ToStringExecutionContext collected;
    Service::ScopedCurrent current;
};

/** A row of a library's registration table: a class name with its handle (none for a generator). */
struct Row
{
    const char* name;
    Class* (*handle)();
};

template <class MetaClass>
Class* handleOf()     { return MetaClass::getInstance(); }

} // namespace zek::atomictest
