#pragma once

// Small reflected classes for tests of the object model, registered by a test library, and a
// capture of what the current execution context receives.

#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/Class.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/Library.h"
#include "Zek/Network/Service.h"

#include <functional>
#include <utility>
#include <vector>

namespace zek::test
{

/** A leaf value holding an integer: set() signals changed() on a real change; copied by value. */
class TestValue : public Object
{
public:
    int get() const noexcept    { return value; }

    void set (int newValue)
    {
        if (newValue != value)
        {
            value = newValue;
            changed();
        }
    }

    bool copyTo (Object& target) const override
    {
        if (auto* other = dynamic_cast<TestValue*> (&target))
        {
            other->set (value);
            return true;
        }

        return false;
    }

private:
    int value = 0;
};

/** Records every variableChanged() it hears; onVariableChanged runs after the record. */
class TestRecorder : public Object
{
public:
    std::vector<std::pair<Object*, Object*>> heard;     // (variable, changed object)
    std::function<void (Object&, Object&)> onVariableChanged;

    void variableChanged (Object& variable, Object& changedObject) override
    {
        heard.emplace_back (&variable, &changedObject);

        if (onVariableChanged)
            onVariableChanged (variable, changedObject);
    }
};

/** Two values. */
class TestPair : public TestRecorder
{
public:
    TestValue first, second;
};

/** A pair and a value: three levels of variables. */
class TestRecord : public TestRecorder
{
public:
    TestPair pair;
    TestValue count;
};

class TestValueClass : public CppClassOf<TestValue, TestValueClass>
{
public:
    TestValueClass() : CppClassOf ({ "Object" }) {}
};

class TestPairClass : public CppClassOf<TestPair, TestPairClass>
{
public:
    TestPairClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (TestPair, first, "TestValue", false),
                                                            ZEK_VARIABLE (TestPair, second, "TestValue", false) } }) {}
};

class TestRecordClass : public CppClassOf<TestRecord, TestRecordClass>
{
public:
    TestRecordClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (TestRecord, pair, "TestPair", false),
                                                              ZEK_VARIABLE (TestRecord, count, "TestValue", false) } }) {}
};

/** The library "TestClasses": TestValue, TestPair, TestRecord. */
class TestClassesLibrary : public Library
{
public:
    TestClassesLibrary()
    {
        addClass<TestValueClass> ("TestValue");
        addClass<TestPairClass> ("TestPair");
        addClass<TestRecordClass> ("TestRecord");
    }

    juce::String getLibraryName() const override    { return "TestClasses"; }
};

/** Starts the object model with the test library for its lifetime, and stops it afterwards. */
class ScopedTestObjectModel
{
public:
    ScopedTestObjectModel()
    {
        initializeObjectModel().addLibrary (std::make_unique<TestClassesLibrary>());
    }

    ~ScopedTestObjectModel()
    {
        if (auto* topLevel = TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("TestClasses");
        }

        shutdownObjectModel();
    }
};

//==============================================================================
/** Hands everything a context receives on to another context. */
class ForwardingExecutionContextView : public ExecutionContextView
{
public:
    explicit ForwardingExecutionContextView (ExecutionContext& t) : target (t) {}

    void enterSection (const juce::String& name) override   { target.enterSection (name); }
    void leaveSection() override                             { target.leaveSection(); }
    void warning (const juce::String& text) override         { target.warning (text); }
    void error (const juce::String& text) override           { target.error (text); }
    void information (const juce::String& text) override     { target.information (text); }

private:
    ExecutionContext& target;
};

/** Makes a service current on the calling thread and collects its context's reports as text lines
    ("Error: ...", "Warning: ...", ">..."). */
class ScopedReportCapture
{
public:
    ScopedReportCapture() : current (&service)
    {
        service.getExecutionContext().addView (std::make_unique<ForwardingExecutionContextView> (collector));
    }

    juce::String getText() const            { return collector.getText(); }
    juce::StringArray getLines() const
    {
        juce::StringArray lines;
        lines.addLines (getText());
        lines.removeEmptyStrings();
        return lines;
    }
    Service& getService() noexcept          { return service; }

private:
    Service service { "capture" };
    ToStringExecutionContext collector;
    Service::ScopedCurrent current;
};

} // namespace zek::test
