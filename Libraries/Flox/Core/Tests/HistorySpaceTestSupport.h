#pragma once

// A record as the root of an object space that records undo steps, and the value widgets a test makes
// over it: the pieces the fixtures of the value-widget tests share.

#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/LegacyWidget.h"
#include "Flox/Core/ObjectValueWidget.h"
#include "Zek/Network/History.h"
#include "Zek/Network/Service.h"
#include "Zek/Network/StoreMessageProcessor.h"
#include "Zek/Pointer/ObjectSpace.h"

#include <gtest/gtest.h>

namespace flox::test
{

/** A service that is never started, with the space "data" and its history. */
class SpaceHistoryService : public zek::Service
{
public:
    explicit SpaceHistoryService (const juce::String& serviceName) : zek::Service (serviceName)
    {
        space.setParent (this);
        space.name.setValue ("data", zek::Notify::no);
        space.setOwnerService (this);
    }

    zek::History* getHistory() override     { return &history; }

    zek::ObjectSpace space;
    zek::History history;
};

/** The registered class of a service of the tests (a SpaceHistoryService with a name of its own). */
template <class ServiceType>
class SpaceHistoryServiceClassOf : public zek::CppClassOf<ServiceType, SpaceHistoryServiceClassOf<ServiceType>>
{
public:
    SpaceHistoryServiceClassOf()
        : zek::CppClassOf<ServiceType, SpaceHistoryServiceClassOf<ServiceType>> ({ "Service", true, {}, { ZEK_VARIABLE (ServiceType, space, "ObjectSpace", false) } }) {}
};

/** Makes a new object of the registered class the root of the service's space, starts its history
    at "Open" and records transactions through receiver from then on. */
template <class RecordType>
RecordType* openRecordInSpace (SpaceHistoryService& service, zek::StoreMessageProcessor& receiver, const char* className)
{
    auto* record = dynamic_cast<RecordType*> (zek::findClass (className)->createObject());
    service.space.setRootObject (record, true);
    service.history.clear ("Open");
    service.space.enableTransactions (&receiver);
    return record;
}

/** Stops recording and empties the space (its root goes with it). */
inline void closeRecordInSpace (SpaceHistoryService& service)
{
    service.space.disableTransactions();
    service.space.setRootObject (nullptr, true);
}

/** The texts of the history after its base, in order. */
inline juce::StringArray historySteps (const zek::History& history)
{
    juce::StringArray texts;

    for (int i = 1; i < history.getNumTransactions(); ++i)
        texts.add (history.getTransactionText (i));

    return texts;
}

/** Lays the widget out at width x height and initializes it, as a window showing it would. */
inline void showValueWidget (LegacyWidget& widget, int width, int height)
{
    widget.juce::Component::setBounds (0, 0, width, height);
    widget.initialize();
    widget.setBounds (0, 0, width, height);
}

/** A new value widget of the registered class attached to target (may be null), referenced and kept
    in held until releaseValueWidgets; null (and a failed expectation) when none can be made. */
inline ObjectValueWidget* makeHeldValueWidget (std::vector<zek::Object*>& held, const juce::String& className, zek::Object* target)
{
    auto* widget = instantiateValueWidget (zek::findClass (className), target, nullptr);
    EXPECT_NE (widget, nullptr) << className;

    if (widget == nullptr)
        return nullptr;

    widget->addReference();
    held.push_back (widget);
    return widget;
}

/** Releases the widgets made by makeHeldValueWidget, the last made first. */
inline void releaseValueWidgets (std::vector<zek::Object*>& held)
{
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        (*it)->releaseReference (true);

    held.clear();
}

//==============================================================================
/** A fixture over FixtureBase with the test's library installed, the library's look-and-feel as the
    default, a RecordType (record) as the root of a ServiceType's space that records transactions,
    and the widgets the test makes, released at its end. */
template <class FixtureBase, class ServiceType, class RecordType>
class RecordWidgetTest : public FixtureBase
{
protected:
    RecordWidgetTest (std::unique_ptr<zek::Library> library, const char* recordClassName)
        : libraryName (library->getLibraryName())
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::move (library));
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);

        service = std::make_unique<ServiceType>();
        current = std::make_unique<zek::Service::ScopedCurrent> (service.get());
        record = openRecordInSpace<RecordType> (*service, receiver, recordClassName);
    }

    ~RecordWidgetTest() override
    {
        closeWidgets();
        closeRecordInSpace (*service);
        current.reset();
        service.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

        auto* topLevel = zek::TopLevelLibrary::getInstance();
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary (libraryName);
    }

    /** Dismisses the open menus, lets them go, and releases the widgets the test made (the fixture
        does it at the end; a derived fixture may do it earlier). */
    void closeWidgets()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages (20);
        releaseValueWidgets (widgets);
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
    RecordType* record = nullptr;
    std::unique_ptr<ServiceType> service;
    std::vector<zek::Object*> widgets;

private:
    juce::String libraryName;
    zek::StoreMessageProcessor receiver;
    std::unique_ptr<zek::Service::ScopedCurrent> current;
};

} // namespace flox::test
