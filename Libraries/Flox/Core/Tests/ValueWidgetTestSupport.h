#pragma once

// Value objects in an object space with an undo history, and concrete value widgets over the
// abstract bases, for the tests of value widgets and widget state.

#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/BooleanValueWidget.h"
#include "Flox/Core/ColorValueWidget.h"
#include "Flox/Core/PercentageValueWidget.h"
#include "Flox/Core/Tests/HistorySpaceTestSupport.h"
#include "Flox/Core/TriggerValueWidget.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Atomic/Trigger.h"
#include "Zek/Standard/ColorWithAlpha.h"

namespace flox::test
{

/** The values the widgets edit; "locked" is read-only. */
class ValueHolder : public zek::Object
{
public:
    zek::Color color;
    zek::ColorWithAlpha colorWithAlpha;
    zek::Boolean flag;
    zek::Percentage amount { 0.2 };
    zek::Percentage locked { 0.3 };
    zek::Trigger fire;
    zek::StringObject text;
};

/** A colour class derived from ColorWithAlpha: not a colour widget's target. */
class DerivedColor : public zek::ColorWithAlpha {};

/** The service of the tests, with the space "data" and its history. */
class HistoryService : public SpaceHistoryService
{
public:
    HistoryService() : SpaceHistoryService ("valueWidgets") {}
};

/** Counts the widget's refreshes and editability calls. */
template <class Base>
class CountingWidget : public Base
{
public:
    int numTargetChanges = 0;
    int numEditabilityChanges = 0;
    bool lastEditable = false;

    void targetChanged() override                   { ++numTargetChanges; }
    void editabilityChanged (bool editable) override { ++numEditabilityChanges; lastEditable = editable; }
};

using TestBooleanWidget = CountingWidget<BooleanValueWidget>;
using TestPercentageWidget = CountingWidget<PercentageValueWidget>;
using TestColorWidget = CountingWidget<ColorValueWidget>;
using TestTriggerWidget = CountingWidget<TriggerValueWidget>;
/** The default value widget of a ValueHolder, found by its name. */
using HolderDefaultWidget = CountingWidget<ObjectValueWidget>;

/** An accessor that notes every description it is asked to record, then does what accessors do. */
class RecordingAccessor : public zek::Accessor
{
public:
    juce::StringArray names;

    void assign (zek::Object& object, const zek::Object& value, const juce::String& name, const zek::Object* backup) override
    {
        names.add (name);
        zek::Accessor::assign (object, value, name, backup);
    }
};

//==============================================================================
class ValueHolderClass : public zek::CppClassOf<ValueHolder, ValueHolderClass>
{
public:
    ValueHolderClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (ValueHolder, color, "Color", false),
        ZEK_VARIABLE (ValueHolder, colorWithAlpha, "ColorWithAlpha", false),
        ZEK_VARIABLE (ValueHolder, flag, "Boolean", false),
        ZEK_VARIABLE (ValueHolder, amount, "Percentage", false),
        ZEK_VARIABLE (ValueHolder, locked, "Percentage", true),
        ZEK_VARIABLE (ValueHolder, fire, "Trigger", false),
        ZEK_VARIABLE (ValueHolder, text, "String", false) } }) {}
};

class DerivedColorClass : public zek::CppClassOf<DerivedColor, DerivedColorClass>
{
public:
    DerivedColorClass() : CppClassOf ({ "ColorWithAlpha", false }) {}
};

using HistoryServiceClass = SpaceHistoryServiceClassOf<HistoryService>;

template <class Widget, class SelfType>
class TestWidgetClass : public zek::CppClassOf<Widget, SelfType>
{
public:
    explicit TestWidgetClass (const char* base) : zek::CppClassOf<Widget, SelfType> ({ base, false }) {}
};

struct TestBooleanWidgetClass : TestWidgetClass<TestBooleanWidget, TestBooleanWidgetClass>          { TestBooleanWidgetClass() : TestWidgetClass ("BooleanValueWidget") {} };
struct TestPercentageWidgetClass : TestWidgetClass<TestPercentageWidget, TestPercentageWidgetClass> { TestPercentageWidgetClass() : TestWidgetClass ("PercentageValueWidget") {} };
struct TestColorWidgetClass : TestWidgetClass<TestColorWidget, TestColorWidgetClass>                { TestColorWidgetClass() : TestWidgetClass ("ColorValueWidget") {} };
struct TestTriggerWidgetClass : TestWidgetClass<TestTriggerWidget, TestTriggerWidgetClass>          { TestTriggerWidgetClass() : TestWidgetClass ("TriggerValueWidget") {} };
struct HolderDefaultWidgetClass : TestWidgetClass<HolderDefaultWidget, HolderDefaultWidgetClass>    { HolderDefaultWidgetClass() : TestWidgetClass ("ObjectValueWidget") {} };

class ValueWidgetTestLibrary : public zek::Library
{
public:
    ValueWidgetTestLibrary()
    {
        addClass<ValueHolderClass> ("ValueHolder");
        addClass<DerivedColorClass> ("DerivedColor");
        addClass<HistoryServiceClass> ("HistoryService");
        addClass<TestBooleanWidgetClass> ("TestBooleanWidget");
        addClass<TestPercentageWidgetClass> ("TestPercentageWidget");
        addClass<TestColorWidgetClass> ("TestColorWidget");
        addClass<TestTriggerWidgetClass> ("TestTriggerWidget");
        addClass<HolderDefaultWidgetClass> ("ValueHolderDefaultWidget");
    }

    juce::String getLibraryName() const override    { return "ValueWidgetTests"; }
};

//==============================================================================
/** A holder of values as the root of a space that records transactions, a service that keeps their
    history, and widgets made by class name (released at the end). */
class ValueWidgetTest : public FloxModelTest
{
protected:
    struct LibraryInstaller
    {
        LibraryInstaller()  { zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<ValueWidgetTestLibrary>()); }
        ~LibraryInstaller()
        {
            if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
            {
                topLevel->resetDefaultObjects();
                topLevel->removeLibrary ("ValueWidgetTests");
            }
        }
    };

    LibraryInstaller installer;
    HistoryService service;
    zek::StoreMessageProcessor receiver;
    std::unique_ptr<zek::Service::ScopedCurrent> current;
    ValueHolder* holder = nullptr;
    std::vector<zek::Object*> widgets;

    ValueWidgetTest()
    {
        current = std::make_unique<zek::Service::ScopedCurrent> (&service);
        holder = openRecordInSpace<ValueHolder> (service, receiver, "ValueHolder");
    }

    ~ValueWidgetTest() override
    {
        releaseValueWidgets (widgets);
        closeRecordInSpace (service);
        current.reset();
    }

    /** A new widget of the class, pointed at target and updated, held until the end of the test. */
    template <class WidgetType>
    WidgetType* make (const juce::String& className, zek::Object* target)
    {
        return dynamic_cast<WidgetType*> (makeHeldValueWidget (widgets, className, target));
    }

    /** The texts of the history after its base, in order. */
    juce::StringArray steps() const     { return historySteps (service.history); }
};

} // namespace flox::test
