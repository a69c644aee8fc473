#pragma once

// A record as the root of an object space that records undo steps, and the value widgets a test makes
// over it: the pieces the fixtures of the value-widget tests share.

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

} // namespace flox::test
