#pragma once

// A record of read-out values (a fraction, numbers with and without unit, a text) in an object space
// with an undo history, and a fixture with a skin folder of the test's own, for the tests of the
// meter and the digital display and log.

#include "Flox/Core/Tests/HistorySpaceTestSupport.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"
#include "Flox/ValueWidget/DigitalDisplayWidget.h"
#include "Flox/ValueWidget/DigitalLogWidget.h"
#include "Flox/ValueWidget/MeterWidget.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/ExecutionContext.h"

namespace flox::test
{

/** The values the read-outs show. */
class ReadoutRecord : public zek::Object
{
public:
    zek::Percentage level { 0.0 };
    zek::Real gain;
    zek::Real heading;
    zek::Integer count;
    zek::StringObject label;
};

class ReadoutRecordClass : public zek::CppClassOf<ReadoutRecord, ReadoutRecordClass>
{
public:
    ReadoutRecordClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (ReadoutRecord, level, "Percentage", false),
        ZEK_VARIABLE (ReadoutRecord, gain, "Real", false, { { "minimum", "0" }, { "maximum", "1" }, { "unit", "\"dB\"" } }),
        ZEK_VARIABLE (ReadoutRecord, heading, "Real", false, { { "unit", "\"deg\"" } }),
        ZEK_VARIABLE (ReadoutRecord, count, "Integer", false),
        ZEK_VARIABLE (ReadoutRecord, label, "String", false) } }) {}
};

/** The service of the tests, with the space "data" and its history. */
class ReadoutHistoryService : public SpaceHistoryService
{
public:
    ReadoutHistoryService() : SpaceHistoryService ("readoutWidgets") {}
};

using ReadoutHistoryServiceClass = SpaceHistoryServiceClassOf<ReadoutHistoryService>;

/** The record and service. */
class ReadoutWidgetTestLibrary : public zek::Library
{
public:
    ReadoutWidgetTestLibrary()
    {
        addClass<ReadoutRecordClass> ("ReadoutRecord");
        addClass<ReadoutHistoryServiceClass> ("ReadoutHistoryService");
    }

    juce::String getLibraryName() const override    { return "ReadoutWidgetTests"; }
};

/** Keeps the errors and warnings reported to an execution context. */
class ReadoutMessages : public zek::ExecutionContextView
{
public:
    ReadoutMessages (juce::StringArray& errorTexts, juce::StringArray& warningTexts)
        : errors (errorTexts), warnings (warningTexts) {}

    void error (const juce::String& text) override      { errors.add (text); }
    void warning (const juce::String& text) override    { warnings.add (text); }

    juce::StringArray& errors;
    juce::StringArray& warnings;
};

//==============================================================================
/** A record as the root of a space that records transactions, a skin folder of the test's own,
    the library's look-and-feel, the widgets the test makes and the messages of the current
    execution context. */
class ReadoutWidgetTest : public RecordWidgetTest<SkinFolderTest, ReadoutHistoryService, ReadoutRecord>
{
protected:
    ReadoutWidgetTest() : RecordWidgetTest (std::make_unique<ReadoutWidgetTestLibrary>(), "ReadoutRecord")
    {
        auto view = std::make_unique<ReadoutMessages> (errors, warnings);
        messageView = view.get();
        zek::getCurrentExecutionContext().addView (std::move (view));
    }

    ~ReadoutWidgetTest() override
    {
        zek::getCurrentExecutionContext().removeView (messageView);
    }

    /** Each colour channel within tolerance of the expected one. */
    static bool near (juce::Colour actual, juce::Colour expected, int tolerance = 3)
    {
        return std::abs (actual.getRed() - expected.getRed()) <= tolerance
            && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance
            && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance;
    }

    juce::StringArray errors;
    juce::StringArray warnings;

private:
    zek::ExecutionContextView* messageView = nullptr;
};

} // namespace flox::test
