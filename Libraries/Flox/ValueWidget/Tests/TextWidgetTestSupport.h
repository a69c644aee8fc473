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
class TextWidgetTest : public SkinFolderTest
{
protected:
    TextWidgetTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<TextWidgetTestLibrary>());
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);

        service = std::make_unique<TextHistoryService>();
        current = std::make_unique<zek::Service::ScopedCurrent> (service.get());
        texts = openRecordInSpace<TextRecord> (*service, receiver, "TextRecord");
    }

    ~TextWidgetTest() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages (20);

        releaseValueWidgets (widgets);
        closeRecordInSpace (*service);
        current.reset();
        service.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

        auto* topLevel = zek::TopLevelLibrary::getInstance();
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary ("TextWidgetTests");
    }

    /** A new widget of the registered class attached to target (may be null), held until the end of
        the test; shown (initialized) at width x height unless told otherwise. */
    template <class WidgetType>
    WidgetType* make (const char* className, zek::Object* target, bool show = true, int width = 100, int height = 20)
    {
        auto* widget = makeHeldValueWidget (widgets, className, target);

        if (widget != nullptr && show)
            showValueWidget (*widget, width, height);

        return dynamic_cast<WidgetType*> (widget);
    }

    static void showWidget (LegacyWidget& widget, int width, int height)   { showValueWidget (widget, width, height); }

    /** The texts of the history after its base, in order. */
    juce::StringArray steps() const     { return historySteps (service->history); }

    static void pumpMessages (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    FloxLookAndFeel lookAndFeel;
    TextRecord* texts = nullptr;
    std::unique_ptr<TextHistoryService> service;
    std::vector<zek::Object*> widgets;

private:
    zek::StoreMessageProcessor receiver;
    std::unique_ptr<zek::Service::ScopedCurrent> current;
};

} // namespace flox::test
