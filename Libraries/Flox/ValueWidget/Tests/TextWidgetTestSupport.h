#pragma once

// Text values with choices, multi-line texts, files and network addresses in a space that records
// undo steps, for the tests of their default widgets.

#include "Flox/Core/FontChoice.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/LegacyWidget.h"
#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Core/Tests/HistorySpaceTestSupport.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"
#include "Zek/Atomic/ConfigurableString.h"
#include "Zek/Atomic/MultiLineString.h"
#include "Zek/Network/LocalNetworkAddress.h"
#include "Zek/Network/NetworkAddress.h"
#include "Zek/Standard/NativeFile.h"

namespace flox::test
{

/** A text whose choices the test sets (offered); each shown by itself, without description. */
class OfferedText : public zek::ConfigurableString
{
public:
    void getChoices (juce::StringArray& choices) const override     { choices = offered; }
    juce::StringArray offered;
};

class OfferedTextClass : public zek::CppClassOf<OfferedText, OfferedTextClass>
{
public:
    OfferedTextClass() : CppClassOf ({ "ConfigurableString", false }) {}
};

/** A text whose choices are codes shown by a name ("Code <choice>") with a description
    ("about <choice>"). */
class CodedText : public OfferedText
{
public:
    juce::String getChoiceName (const juce::String& choice) const override         { return "Code " + choice; }
    juce::String getChoiceDescription (const juce::String& choice) const override  { return "about " + choice; }
};

class CodedTextClass : public zek::CppClassOf<CodedText, CodedTextClass>
{
public:
    CodedTextClass() : CppClassOf ({ "OfferedText", false }) {}
};

/** The values the widgets edit; "locked" ones are read-only; "picked" ones cannot be typed in. */
class TextRecord : public zek::Object
{
public:
    OfferedText offered;
    OfferedText pickedOnly;
    CodedText coded;
    CodedText pickedCode;
    FontChoice font;
    zek::MultiLineString notes;
    zek::MultiLineString lockedNotes;
    zek::NativeFile file;
    zek::NativeFile lockedFile;
    zek::NetworkAddress remote;
    zek::LocalNetworkAddress listening;
};

class TextRecordClass : public zek::CppClassOf<TextRecord, TextRecordClass>
{
public:
    TextRecordClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (TextRecord, offered, "OfferedText", false, { { "textWhenEmpty", "\"(none)\"" } }),
        ZEK_VARIABLE (TextRecord, pickedOnly, "OfferedText", false, { { "editableText", "false" } }),
        ZEK_VARIABLE (TextRecord, coded, "CodedText", false),
        ZEK_VARIABLE (TextRecord, pickedCode, "CodedText", false, { { "editableText", "false" } }),
        ZEK_VARIABLE (TextRecord, font, "FontChoice", false),
        ZEK_VARIABLE (TextRecord, notes, "MultiLineString", false),
        ZEK_VARIABLE (TextRecord, lockedNotes, "MultiLineString", true),
        ZEK_VARIABLE (TextRecord, file, "NativeFile", false),
        ZEK_VARIABLE (TextRecord, lockedFile, "NativeFile", true),
        ZEK_VARIABLE (TextRecord, remote, "NetworkAddress", false),
        ZEK_VARIABLE (TextRecord, listening, "LocalNetworkAddress", false) } }) {}
};

/** The service of the tests, with the space "data" and its history. */
class TextHistoryService : public SpaceHistoryService
{
public:
    TextHistoryService() : SpaceHistoryService ("textWidgets") {}
};

using TextHistoryServiceClass = SpaceHistoryServiceClassOf<TextHistoryService>;

class TextWidgetTestLibrary : public zek::Library
{
public:
    TextWidgetTestLibrary()                 { addRegistrations (rows); }
    ~TextWidgetTestLibrary() override       { undeclare(); removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "TextWidgetTests"; }

private:
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<OfferedTextClass>        ("OfferedText"),
        zek::registerClass<CodedTextClass>          ("CodedText"),
        zek::registerClass<TextRecordClass>         ("TextRecord"),
        zek::registerClass<TextHistoryServiceClass> ("TextHistoryService"),
    };
};

//==============================================================================
/** A TextRecord (texts) as the root of a space that records transactions, the service that keeps
    their history, the library's look-and-feel and a skin folder of the test's own. Widgets made by
    the test are released at its end. */
class TextWidgetTest : public RecordWidgetTest<SkinFolderTest, TextHistoryService, TextRecord>
{
protected:
    TextWidgetTest() : RecordWidgetTest (std::make_unique<TextWidgetTestLibrary>(), "TextRecord") {}

    TextRecord*& texts = record;
};

} // namespace flox::test
