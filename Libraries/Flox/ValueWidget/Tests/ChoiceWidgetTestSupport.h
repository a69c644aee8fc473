#pragma once

// A record of on/off and enumeration values in an object space with an undo history, enumeration
// classes with captions in two languages, and a fixture with a skin folder, the library's
// look-and-feel and a language the test chooses, for the tests of the Boolean, activity and
// enumeration widgets.

#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/LegacyWidget.h"
#include "Flox/Core/ObjectCommand.h"
#include "Flox/Core/ObjectMenu.h"
#include "Flox/Core/ObjectMenuBuilder.h"
#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Core/Tests/HistorySpaceTestSupport.h"
#include "Flox/Utilities/LanguageChoice.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"
#include "Zek/Atomic/Integer.h"

namespace flox::test
{

/** Three shades; captions in "us-en" and "fr-fr". */
class Shade : public zek::Enumeration
{
public:
    Shade();
};

class ShadeClass : public zek::EnumerationClassOf<Shade, ShadeClass>
{
public:
    ShadeClass()
    {
        reserveElements (3);
        addElement ("lightGrey", {}, 0, { { "us-en", "Light grey" }, { "fr-fr", "Gris clair" } });
        addElement ("darkBlue", {}, 1, { { "us-en", "Dark blue" }, { "fr-fr", "Bleu fonce" } });
        addElement ("pureWhite", {}, 2, { { "us-en", "White" }, { "fr-fr", "Blanc" } });
    }
};

inline Shade::Shade() : Enumeration (ShadeClass::getInstance(), 0) {}

/** Four speeds whose stored values (10, 20, 30, 40) are not their positions; no captions. */
class Speed : public zek::Enumeration
{
public:
    Speed();
};

class SpeedClass : public zek::EnumerationClassOf<Speed, SpeedClass>
{
public:
    SpeedClass()
    {
        reserveElements (4);
        addElement ("stopped", {}, 10);
        addElement ("slow", {}, 20);
        addElement ("fast", {}, 30);
        addElement ("veryFast", {}, 40);
    }
};

inline Speed::Speed() : Enumeration (SpeedClass::getInstance(), 10) {}

/** A command over a shade that does nothing: the one entry of a shade's menu. */
class ShadeCommand : public ObjectCommand
{
protected:
    void execute (zek::ExecutionContext&) override {}
};

class ShadeCommandClass : public zek::CppClassOf<ShadeCommand, ShadeCommandClass>
{
public:
    ShadeCommandClass() : CppClassOf ({ "ObjectCommand", false, { { "shortDescription", "\"Shade probe\"" } } }) {}
};

/** The default menu of a shade (found by the look-and-feel after the value's class). */
class ShadeMenu : public ObjectMenu
{
public:
    void fill (ObjectMenuBuilder& builder) override
    {
        auto* command = dynamic_cast<ObjectCommand*> (zek::findClass ("ShadeCommand")->createObject());
        command->setTarget (getTarget(), false);
        builder.addCommand (command);
    }
};

class ShadeMenuClass : public zek::CppClassOf<ShadeMenu, ShadeMenuClass>
{
public:
    ShadeMenuClass() : CppClassOf ({ "ObjectMenu", false }) {}
};

/** The values the widgets edit; the "locked" ones are read-only. */
class ChoiceRecord : public zek::Object
{
public:
    zek::Boolean flag;
    zek::Boolean lockedFlag;
    Shade shade;
    Shade lockedShade;
    Speed speed;
    zek::Integer counter;
};

class ChoiceRecordClass : public zek::CppClassOf<ChoiceRecord, ChoiceRecordClass>
{
public:
    ChoiceRecordClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (ChoiceRecord, flag, "Boolean", false),
        ZEK_VARIABLE (ChoiceRecord, lockedFlag, "Boolean", true),
        ZEK_VARIABLE (ChoiceRecord, shade, "Shade", false),
        ZEK_VARIABLE (ChoiceRecord, lockedShade, "Shade", true),
        ZEK_VARIABLE (ChoiceRecord, speed, "Speed", false),
        ZEK_VARIABLE (ChoiceRecord, counter, "Integer", false) } }) {}
};

/** The service of the tests, with the space "data" and its history. */
class ChoiceHistoryService : public SpaceHistoryService
{
public:
    ChoiceHistoryService() : SpaceHistoryService ("choiceWidgets") {}
};

using ChoiceHistoryServiceClass = SpaceHistoryServiceClassOf<ChoiceHistoryService>;

class ChoiceWidgetTestLibrary : public zek::Library
{
public:
    ChoiceWidgetTestLibrary()               { addRegistrations (rows); }
    ~ChoiceWidgetTestLibrary() override     { undeclare(); removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "ChoiceWidgetTests"; }

private:
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<ShadeClass>                  ("Shade"),
        zek::registerClass<SpeedClass>                  ("Speed"),
        zek::registerClass<ChoiceRecordClass>           ("ChoiceRecord"),
        zek::registerClass<ShadeCommandClass>           ("ShadeCommand"),
        zek::registerClass<ShadeMenuClass>              ("ShadeMenu"),
        zek::registerClass<ChoiceHistoryServiceClass>   ("ChoiceHistoryService"),
    };
};

//==============================================================================
/** A record as the root of a space that records transactions, the service that keeps their history,
    the library's look-and-feel, a skin folder of the test's own and the user-interface language that
    the test sets (chooseLanguage). Widgets made by the test are released at its end. */
class ChoiceWidgetTest : public RecordWidgetTest<SkinFolderTest, ChoiceHistoryService, ChoiceRecord>
{
protected:
    ChoiceWidgetTest() : RecordWidgetTest (std::make_unique<ChoiceWidgetTestLibrary>(), "ChoiceRecord")
    {
        previousFinder = FloxLookAndFeel::getUserObjectFinder();
        language.setValue ("us-en", zek::Notify::no);
        languageOfTest() = &language;
        FloxLookAndFeel::setUserObjectFinder (&findLanguage);
    }

    ~ChoiceWidgetTest() override
    {
        // The widgets and menus go while the test's language is still there.
        closeWidgets();

        FloxLookAndFeel::setUserObjectFinder (previousFinder);
        languageOfTest() = nullptr;
    }

    /** The language getCurrentLanguage() answers from now on. */
    void chooseLanguage (const juce::String& tag)   { language.setValue (tag, zek::Notify::yes); }

    static juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> at, juce::ModifierKeys mods)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &component, &component, now, at, now, 1, false);
    }

    /** A left click in the middle of the component, pressed and released there. */
    static void leftClick (juce::Component& component)
    {
        const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
        const auto centre = component.getLocalBounds().getCentre().toFloat();
        component.mouseDown (mouseAt (component, centre, left));
        component.mouseUp (mouseAt (component, centre, left));
    }

private:
    LanguageChoice language;
    FloxLookAndFeel::UserObjectFinder previousFinder = nullptr;

    static LanguageChoice*& languageOfTest()
    {
        static LanguageChoice* chosen = nullptr;
        return chosen;
    }

    /** The test's language choice; no other user object (as without a UI service). */
    static zek::Object* findLanguage (const juce::String& className, const std::function<zek::Object*()>&)
    {
        return className == "LanguageChoice" ? languageOfTest() : nullptr;
    }
};

} // namespace flox::test
