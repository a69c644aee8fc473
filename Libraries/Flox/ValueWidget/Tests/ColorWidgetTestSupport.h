#pragma once

// A record of colours in an object space with an undo history, and helpers that paint a widget and
// send real mouse events through a desktop peer.

#include "Flox/Core/Tests/HistorySpaceTestSupport.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"
#include "Flox/ValueWidget/ColorDefaultWidget.h"
#include "Flox/ValueWidget/ColorLabelButtonWidget.h"
#include "Flox/ValueWidget/ColorLabelSelectorWidget.h"
#include "Flox/ValueWidget/ColorSelectorWidget.h"
#include "Zek/Standard/ColorWithAlpha.h"

namespace flox::test
{

/** The colours the widgets edit; "locked" is read-only. */
class ColourRecord : public zek::Object
{
public:
    zek::Color label;
    zek::ColorWithAlpha tint;
    zek::Color locked;
};

class ColourRecordClass : public zek::CppClassOf<ColourRecord, ColourRecordClass>
{
public:
    ColourRecordClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (ColourRecord, label, "Color", false),
        ZEK_VARIABLE (ColourRecord, tint, "ColorWithAlpha", false),
        ZEK_VARIABLE (ColourRecord, locked, "Color", true) } }) {}
};

class ColourHistoryService : public SpaceHistoryService
{
public:
    ColourHistoryService() : SpaceHistoryService ("colourWidgets") {}
};

using ColourHistoryServiceClass = SpaceHistoryServiceClassOf<ColourHistoryService>;

/** The record and service classes; the colour widget classes come from the "ValueWidget" library. */
class ColourWidgetTestLibrary : public zek::Library
{
public:
    ColourWidgetTestLibrary()               { addRegistrations (rows); }
    ~ColourWidgetTestLibrary() override     { undeclare(); removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "ColourWidgetTests"; }

private:
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<ColourRecordClass>           ("ColourRecord"),
        zek::registerClass<ColourHistoryServiceClass>   ("ColourHistoryService"),
    };
};

//==============================================================================
/** A colour record as the root of a space that records transactions; widgets made by the test are
    released at its end, and the open popup is closed. */
class ColourWidgetTest : public RecordWidgetTest<SkinFolderTest, ColourHistoryService, ColourRecord>
{
protected:
    ColourWidgetTest() : RecordWidgetTest (std::make_unique<ColourWidgetTestLibrary>(), "ColourRecord") {}

    ~ColourWidgetTest() override
    {
        PopupBased::closeOpenPopup();
        closeWidgets();
    }

    static juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> at, juce::ModifierKeys mods,
                                     juce::Point<float> downAt)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &component, &component, now, downAt, now, 1, false);
    }

    /** A press and release at the same point of the component with the given button. */
    static void click (juce::Component& component, juce::Point<float> at,
                       juce::ModifierKeys button = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
    {
        component.mouseDown (mouseAt (component, at, button, at));
        component.mouseUp (mouseAt (component, at, button, at));
    }

    /** Sends a mouse event through the peer of a component on the desktop, as the windowing system
        does (position in the peer's coordinates). */
    static void sendToPeer (juce::Component& onDesktop, juce::Point<float> position, juce::ModifierKeys mods)
    {
        auto* peer = onDesktop.getPeer();
        ASSERT_NE (peer, nullptr);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    }
};

} // namespace flox::test
