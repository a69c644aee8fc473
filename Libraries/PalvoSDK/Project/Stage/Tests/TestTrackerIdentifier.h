#pragma once

// A tracking device for the stage tests: a concrete tracker identifier (the controller of a named
// tracker) and a control device whose events carry it, as the tracking devices of extensions do.

#include "PalvoSDK/Engine/Device/ControlEventMessage.h"
#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Project/Stage/TrackerIdentifier.h"

#include <memory>

namespace palvo::trackertest
{

/** The controller of the tracker named `name`; it prints as its name. */
class TestTrackerIdentifier : public TrackerIdentifier
{
public:
    TestTrackerIdentifier() = default;
    explicit TestTrackerIdentifier (const juce::String& trackerName)    { name.setValue (trackerName, zek::Notify::no); }

    juce::String toString() const override          { return name.get(); }

    static zek::Class* getStaticClass() noexcept;
};

/** A tracking device: its controllers are TestTrackerIdentifier; send queues an event as the
    device's input thread would. */
class TestTrackingDevice : public ControlDevice
{
public:
    void send (const juce::String& trackerName, const zek::Object& value)     { pushEvent (TestTrackerIdentifier (trackerName), value); }

    static zek::Class* getStaticClass() noexcept;
};

class TestTrackerIdentifierClass : public zek::CppClassOf<TestTrackerIdentifier, TestTrackerIdentifierClass>
{ public: TestTrackerIdentifierClass() : CppClassOf ({ "TrackerIdentifier", false, {}, {} }) {} };

class TestTrackingDeviceClass : public zek::CppClassOf<TestTrackingDevice, TestTrackingDeviceClass>
{
public:
    TestTrackingDeviceClass()
        : CppClassOf ({ "ControlDevice", false, { { "controllerIdentifier", "TestTrackerIdentifier" } }, {} }) {}
};

inline zek::Class* TestTrackerIdentifier::getStaticClass() noexcept    { return TestTrackerIdentifierClass::getInstance(); }
inline zek::Class* TestTrackingDevice::getStaticClass() noexcept       { return TestTrackingDeviceClass::getInstance(); }

/** Registers the test identifier and device (in a library of that name) while it lives. */
struct ScopedTrackingTestClasses
{
    explicit ScopedTrackingTestClasses (const juce::String& libraryName)
        : classes (libraryName, { zek::registerClass<TestTrackerIdentifierClass> ("TestTrackerIdentifier"),
                                  zek::registerClass<TestTrackingDeviceClass> ("TestTrackingDevice") })
    {
    }

    const enginetest::ScopedTestClasses classes;
};

/** A control event for the tracker of that name carrying a copy of value (any controller when
    identifier is given instead). */
inline std::unique_ptr<ControlEventMessage> makeTrackerEvent (const juce::String& trackerName, const zek::Object* value,
                                                              ControllerIdentifier* identifier = nullptr)
{
    auto message = std::make_unique<ControlEventMessage>();

    if (identifier == nullptr)
    {
        identifier = dynamic_cast<ControllerIdentifier*> (TestTrackerIdentifier::getStaticClass()->createObject());
        dynamic_cast<TestTrackerIdentifier&> (*identifier).name.setValue (trackerName, zek::Notify::no);
    }

    message->controllerIdentifier.set (identifier, false);

    if (value != nullptr)
        message->value.set (value->clone (nullptr), false);

    return message;
}

} // namespace palvo::trackertest
