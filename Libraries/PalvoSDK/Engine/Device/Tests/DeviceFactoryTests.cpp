// Device factories: the type name taken from the class name, the engine's lookup by it, the
// enumeration published only when it changed (and reported when it failed), identifiers made from
// the default or the identifier class, devices made by the class attributes, single-device
// factories and the refresh message.

#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Engine/Device/RefreshDeviceEnumerationMessage.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "Zek/Application/Program.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/View.h"

namespace palvo::enginetest
{
namespace
{

//==============================================================================
/** The devices the test factories make. */
class DeviceFactoryTestDevice : public Device {};
// Abstract only for the class system, through the `true` in its class object below; to C++ it is
// an ordinary class. The same goes for the abstract identifier.
class DeviceFactoryTestAbstractDevice : public Device {};
/** An identifier class that no test factory accepts. */
class DeviceFactoryTestOtherIdentifier : public DeviceIdentifier {};
class DeviceFactoryTestAbstractIdentifier : public DeviceIdentifier {};

/** A factory whose enumeration lists the texts of `found` and fails (with errorText) when asked. */
class DeviceFactoryTestListing : public DeviceFactory
{
public:
    juce::StringArray found;
    juce::String failure;
    // Counts calls of enumerate(), refreshes and probes alike, so a test can tell that a message
    // led to exactly one enumeration.
    int numEnumerations = 0;

    bool enumeratesDevices() const override         { return true; }

    // Fills the list before it reports the failure, so a failing enumeration still hands over what
    // it found; the refresh test depends on that. The OwnedArray takes over the new identifiers.
    bool enumerate (Engine&, juce::OwnedArray<DeviceIdentifier>& list, juce::String& errorText) override
    {
        ++numEnumerations;

        for (auto& text : found)
            list.add (new StringDeviceIdentifier (getDeviceTypeName(), text));

        // Assigned on success as well, where it is empty. One field thus serves as both text and
        // result: an empty `failure` means that the enumeration succeeded.
        errorText = failure;
        return failure.isEmpty();
    }
};

/** Named like two factories at once: cut at the first "DeviceFactory". */
class DeviceFactoryTestTwice : public DeviceFactory {};
/** A second factory of the same type name as DeviceFactoryTestListing, later in the engine's list. */
class DeviceFactoryTestListingAgain : public DeviceFactoryTestListing {};
/** Factories whose class attributes name a missing, abstract or non-device class. */
class DeviceFactoryTestAbstractMaker : public DeviceFactory {};
// Its attributes pair a usable identifier class with "Integer" as the device class, so a refusal
// to make a device can only come from the latter.
class DeviceFactoryTestObjectMaker : public DeviceFactory {};
/** A single-device factory without "deviceIdentifier": its one value is its type name. */
class DeviceFactoryTestSingle : public SingleDeviceFactory {};

class DeviceFactoryTestDeviceClass : public zek::CppClassOf<DeviceFactoryTestDevice, DeviceFactoryTestDeviceClass>
{ public: DeviceFactoryTestDeviceClass() : CppClassOf ({ "Device", false, {}, {} }) {} };
// The `true` marks the class as abstract. The name can be found in the registry, but the factory
// that refers to it must not get a device out of it.
class DeviceFactoryTestAbstractDeviceClass : public zek::CppClassOf<DeviceFactoryTestAbstractDevice, DeviceFactoryTestAbstractDeviceClass>
{ public: DeviceFactoryTestAbstractDeviceClass() : CppClassOf ({ "Device", true, {}, {} }) {} };
class DeviceFactoryTestOtherIdentifierClass : public zek::CppClassOf<DeviceFactoryTestOtherIdentifier, DeviceFactoryTestOtherIdentifierClass>
{ public: DeviceFactoryTestOtherIdentifierClass() : CppClassOf ({ "DeviceIdentifier", false, {}, {} }) {} };
class DeviceFactoryTestAbstractIdentifierClass
    : public zek::CppClassOf<DeviceFactoryTestAbstractIdentifier, DeviceFactoryTestAbstractIdentifierClass>
{ public: DeviceFactoryTestAbstractIdentifierClass() : CppClassOf ({ "DeviceIdentifier", true, {}, {} }) {} };
class DeviceFactoryTestListingClass : public zek::CppClassOf<DeviceFactoryTestListing, DeviceFactoryTestListingClass>
{
public:
    // These two attributes steer the base factory: createDevice() makes an object of
    // "deviceClass", and "deviceIdentifierClass" is both the class createIdentifier() makes and
    // the one createDevice() accepts, as long as no default identifier is set.
    DeviceFactoryTestListingClass()
        : CppClassOf ({ "DeviceFactory", false,
                        { { "deviceClass", "DeviceFactoryTestDevice" }, { "deviceIdentifierClass", "StringDeviceIdentifier" } }, {} }) {}
};
// The base is given by its registered name, "AlphaBetaDeviceFactory", and not by the C++ name
// DeviceFactoryTestListing. The registration in the fixture has to keep that name.
class DeviceFactoryTestListingAgainClass : public zek::CppClassOf<DeviceFactoryTestListingAgain, DeviceFactoryTestListingAgainClass>
{ public: DeviceFactoryTestListingAgainClass() : CppClassOf ({ "AlphaBetaDeviceFactory", false, {}, {} }) {} };
// No attributes at all, which makes this the factory for the cases where neither an identifier nor
// a device can be made.
class DeviceFactoryTestTwiceClass : public zek::CppClassOf<DeviceFactoryTestTwice, DeviceFactoryTestTwiceClass>
{ public: DeviceFactoryTestTwiceClass() : CppClassOf ({ "DeviceFactory", false, {}, {} }) {} };
class DeviceFactoryTestAbstractMakerClass : public zek::CppClassOf<DeviceFactoryTestAbstractMaker, DeviceFactoryTestAbstractMakerClass>
{
public:
    // Both names exist in the registry and both classes are marked abstract, so this covers a
    // class that is found but cannot be made, as opposed to one that is not found.
    DeviceFactoryTestAbstractMakerClass()
        : CppClassOf ({ "DeviceFactory", false,
                        { { "deviceClass", "DeviceFactoryTestAbstractDevice" }, { "deviceIdentifierClass", "DeviceFactoryTestAbstractIdentifier" } }, {} }) {}
};
class DeviceFactoryTestObjectMakerClass : public zek::CppClassOf<DeviceFactoryTestObjectMaker, DeviceFactoryTestObjectMakerClass>
{
public:
    DeviceFactoryTestObjectMakerClass()
        : CppClassOf ({ "DeviceFactory", false, { { "deviceClass", "Integer" }, { "deviceIdentifierClass", "StringDeviceIdentifier" } }, {} }) {}
};
// Names a device class only. With no "deviceIdentifier" attribute the factory has to take the
// value of its one identifier from its own type name.
class DeviceFactoryTestSingleClass : public zek::CppClassOf<DeviceFactoryTestSingle, DeviceFactoryTestSingleClass>
{ public: DeviceFactoryTestSingleClass() : CppClassOf ({ "SingleDeviceFactory", false, { { "deviceClass", "DeviceFactoryTestDevice" } }, {} }) {} };

/** Counts the change notifications of the objects it observes. */
class DeviceFactoryTestChangeCounter : public zek::View
{
public:
    // Counts notifications, not changed elements: a list replaced by two new identifiers in one go
    // must count as one.
    void objectChanged (zek::Object&, zek::Object&) override   { ++changes; }
    int changes = 0;
};

/** Keeps the errors of a context. */
class DeviceFactoryTestErrors : public zek::ExecutionContextView
{
public:
    explicit DeviceFactoryTestErrors (juce::StringArray& target) : lines (target) {}
    // Only errors are kept, as the failure of an enumeration is reported as an error.
    void error (const juce::String& text) override          { lines.add (text); }

private:
    juce::StringArray& lines;
};

//==============================================================================
class PalvoSDKDeviceFactoryTest : public EngineModelTest
{
protected:
    PalvoSDKDeviceFactoryTest()
    {
        // The service joins the program before a test runs and leaves it in the destructor, so
        // both calls must stay paired.
        program.addService (service);
        service.getExecutionContext().addView (std::make_unique<DeviceFactoryTestErrors> (errors));
    }

    ~PalvoSDKDeviceFactoryTest() override
    {
        // The order matters. The engine and its factories go first, while their classes are still
        // registered and the service is still part of the program.
        service.engineSpace.clear();
        // The view refers to `errors`, which is declared after the service and so is destroyed
        // before it. Releasing the views here keeps the context from holding a view on a list that
        // is gone.
        service.getExecutionContext().releaseViews();
        program.removeService (service);
    }

    template <class T>
    static std::unique_ptr<T> make (const juce::String& className)
    {
        // Falls back to a plain T without a failure of its own, so a wrong class name shows up in
        // the checks that follow, such as the one on the type name. T has to be
        // default-constructible.
        auto made = createAs<T> (className);
        return made != nullptr ? std::move (made) : std::make_unique<T>();
    }

    static juce::String texts (const zek::OwnedVector<DeviceIdentifier>& identifiers)
    {
        // Joins the texts in list order, so comparing the result checks content and order
        // together: "one two" is not "two one".
        juce::StringArray result;

        for (int i = 0; i < identifiers.getNumElements(); ++i)
            result.add (identifiers.getTypedElement (i)->toString());

        return result.joinIntoString (" ");
    }

    // Factories are registered under names other than their C++ ones, because the type name is cut
    // from the registered name: DeviceFactoryTestListing becomes "AlphaBetaDeviceFactory" and so
    // "Alpha Beta". As the first member this is destroyed last, after the objects that use the
    // classes.
    const ScopedTestClasses classes { "DeviceFactoryTestClasses",
        { zek::registerClass<DeviceFactoryTestDeviceClass> ("DeviceFactoryTestDevice"),
          zek::registerClass<DeviceFactoryTestAbstractDeviceClass> ("DeviceFactoryTestAbstractDevice"),
          zek::registerClass<DeviceFactoryTestOtherIdentifierClass> ("DeviceFactoryTestOtherIdentifier"),
          zek::registerClass<DeviceFactoryTestAbstractIdentifierClass> ("DeviceFactoryTestAbstractIdentifier"),
          zek::registerClass<DeviceFactoryTestListingClass> ("AlphaBetaDeviceFactory"),
          zek::registerClass<DeviceFactoryTestListingAgainClass> ("AlphaBetaDeviceFactoryCopy"),
          zek::registerClass<DeviceFactoryTestTwiceClass> ("GammaDeviceFactoryDeviceFactory"),
          zek::registerClass<DeviceFactoryTestAbstractMakerClass> ("DeviceFactoryTestAbstractMakerDeviceFactory"),
          zek::registerClass<DeviceFactoryTestObjectMakerClass> ("DeviceFactoryTestObjectMakerDeviceFactory"),
          zek::registerClass<DeviceFactoryTestSingleClass> ("SoloPortDeviceFactory") } };

    zek::Program program { "Device Factory Tests" };
    RenderingService service { "rendering", { true, {} } };
    // Makes the service current for the whole test, so these tests need no wrapper around each
    // call and errors reach the context that the fixture watches. Declared after the service, it
    // is undone before the service is destroyed.
    const zek::Service::ScopedCurrent onRendering { &service };
    juce::StringArray errors;
};

//==============================================================================
TEST_F (PalvoSDKDeviceFactoryTest, ATypeNameIsTheClassNameBeforeItsFirstDeviceFactoryInWordsAndTheEngineFindsTheFirstOfIt)
{
    struct Case { const char* className; const char* typeName; };
    // The cut is made at the first "DeviceFactory" and drops all that follows.
    // "GammaDeviceFactoryDeviceFactory" gives "Gamma", where a cut at the last one would give
    // "Gamma Device Factory". "AlphaBetaDeviceFactoryCopy" loses its "Copy" too and shares its
    // type name with the first row. The last row is a class that this fixture does not register
    // itself.
    const Case cases[] =
    {
        { "AlphaBetaDeviceFactory", "Alpha Beta" },
        { "GammaDeviceFactoryDeviceFactory", "Gamma" },
        { "AlphaBetaDeviceFactoryCopy", "Alpha Beta" },
        { "SoloPortDeviceFactory", "Solo Port" },
        { "MidiFilesControlDeviceFactory", "Midi Files Control" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.className);
        auto factory = make<DeviceFactory> (c.className);
        EXPECT_EQ (factory->getDeviceTypeName(), c.typeName);
        EXPECT_EQ (factory->getName(), c.typeName);
        EXPECT_TRUE (factory->isNamed (c.typeName));
        // The comparison is case-sensitive: "alpha beta" does not name the "Alpha Beta" factory.
        EXPECT_FALSE (factory->isNamed (juce::String (c.typeName).toLowerCase()));
    }

    // An identifier's `factory` selects the first factory of that name in the engine's list.
    auto* engine = new Engine();
    // The engine is handed over to the service's engine space, which the fixture's destructor
    // clears, so the test does not delete it.
    service.engineSpace.setRootObject (engine, true);
    // Released from their unique_ptr because the engine's list takes them over. The raw pointers
    // are kept to tell apart two factories that answer to the same name.
    auto* first = make<DeviceFactory> ("AlphaBetaDeviceFactory").release();
    auto* second = make<DeviceFactory> ("AlphaBetaDeviceFactoryCopy").release();
    // Put in front on purpose: the search for "Alpha Beta" must pass over a factory that does not
    // match before it reaches the first that does.
    engine->deviceFactories.append (make<DeviceFactory> ("GammaDeviceFactoryDeviceFactory").release(), false);
    engine->deviceFactories.append (first, false);
    engine->deviceFactories.append (second, false);
    EXPECT_EQ (engine->findDeviceFactory ("Alpha Beta"), first);
    EXPECT_EQ (engine->findDeviceFactory ("Gamma"), engine->deviceFactories.getTypedElement (0));
    // The start of a type name is not enough; the whole name has to match.
    EXPECT_EQ (engine->findDeviceFactory ("Alpha"), nullptr);
}

TEST_F (PalvoSDKDeviceFactoryTest, AnEnumerationIsPublishedOnceWhenItChangedAndAFailureIsReportedWithWhatWasFound)
{
    Engine engine;
    auto factory = make<DeviceFactoryTestListing> ("AlphaBetaDeviceFactory");
    DeviceFactoryTestChangeCounter counter;
    // Attached to the list itself, before the first refresh, so that the first publication is
    // counted as well.
    counter.attach (factory->identifiers);

    factory->found = { "one", "two" };
    factory->refreshEnumeration (engine);
    EXPECT_EQ (texts (factory->identifiers), "one two");
    // Two identifiers arrived but only one notification, so the list is exchanged as a whole and
    // observers do not see it half filled.
    EXPECT_EQ (counter.changes, 1);
    EXPECT_EQ (factory->identifiers.getTypedElement (0)->factory.get(), "Alpha Beta");

    // The same list again: nothing changes, nothing is told.
    auto* kept = factory->identifiers.getTypedElement (0);
    // An equal enumeration must leave the old objects in place. The pointer check catches what the
    // texts cannot: a list rebuilt from equal copies, which would invalidate pointers that others
    // hold.
    factory->refreshEnumeration (engine);
    EXPECT_EQ (counter.changes, 1);
    EXPECT_EQ (factory->identifiers.getTypedElement (0), kept);

    // Another order is another list.
    factory->found = { "two", "one" };
    factory->refreshEnumeration (engine);
    EXPECT_EQ (texts (factory->identifiers), "two one");
    EXPECT_EQ (counter.changes, 2);

    // A failure is reported with the factory's text; what it found is published all the same.
    factory->found = { "two" };
    factory->failure = "The bus did not answer";
    // Both effects come from this one call: the error goes to the context of the current service,
    // and the shorter list replaces "two one" although the enumeration failed.
    factory->refreshEnumeration (engine);
    EXPECT_EQ (errors.joinIntoString ("\n"), "The bus did not answer");
    EXPECT_EQ (texts (factory->identifiers), "two");
    EXPECT_EQ (counter.changes, 3);

    // A probe enumerates and keeps nothing.
    factory->found = { "three" };
    // `failure` is still set from the step before, so the probe returns false; once it is cleared
    // the next one returns true. The error count stays at 1, so a failing probe only returns its
    // result and reports nothing.
    EXPECT_FALSE (factory->probeEnumeration (engine));
    factory->failure = {};
    EXPECT_TRUE (factory->probeEnumeration (engine));
    EXPECT_EQ (texts (factory->identifiers), "two");
    EXPECT_EQ (counter.changes, 3);
    EXPECT_EQ (errors.size(), 1);

    // The base lists nothing and says so.
    auto plain = make<DeviceFactory> ("GammaDeviceFactoryDeviceFactory");
    // The base answers false to both questions: whether it can enumerate, and whether an
    // enumeration would succeed.
    EXPECT_FALSE (plain->enumeratesDevices());
    EXPECT_FALSE (plain->probeEnumeration (engine));
}

TEST_F (PalvoSDKDeviceFactoryTest, IdentifiersComeFromTheDefaultOrTheIdentifierClassAndDevicesFromTheDeviceClass)
{
    auto factory = make<DeviceFactory> ("AlphaBetaDeviceFactory");
    zek::Object parent;

    // No default: a new identifier of the identifier class under the parent, naming the factory.
    std::unique_ptr<DeviceIdentifier> made (factory->createIdentifier (&parent));
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->getClass(), zek::findClass ("StringDeviceIdentifier"));
    EXPECT_EQ (made->getParent(), &parent);
    EXPECT_EQ (made->factory.get(), "Alpha Beta");

    // A device for an identifier of the accepted class: a new device, not opened, with a copy of it.
    const StringDeviceIdentifier wanted ("Alpha Beta", "desk");
    // The null parent is passed on, so the new device has none. The device stays closed; opening
    // it is left to the caller.
    std::unique_ptr<Device> device (factory->createDevice (wanted, nullptr));
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getClass(), zek::findClass ("DeviceFactoryTestDevice"));
    EXPECT_EQ (device->getParent(), nullptr);
    EXPECT_FALSE (device->isOpen());
    ASSERT_NE (device->identifier.get(), nullptr);
    EXPECT_NE (device->identifier.get(), &wanted);
    EXPECT_TRUE (device->identifier.get()->equalsSameClass (wanted));

    // An identifier of another class makes nothing.
    EXPECT_EQ (factory->createDevice (DeviceFactoryTestOtherIdentifier(), nullptr), nullptr);

    // With a default, the default's class decides, and identifiers are copies of it.
    factory->defaultIdentifier.set (new DeviceFactoryTestOtherIdentifier(), false);
    // The default set above is of a class other than the one in "deviceIdentifierClass", which
    // shows that the default wins over the attribute.
    std::unique_ptr<DeviceIdentifier> copy (factory->createIdentifier (&parent));
    ASSERT_NE (copy, nullptr);
    EXPECT_NE (copy.get(), factory->defaultIdentifier.get());
    EXPECT_EQ (copy->getClass(), zek::findClass ("DeviceFactoryTestOtherIdentifier"));
    // The same identifier that made a device earlier is now refused, and the class refused before
    // is accepted in the next line. The check follows the default's class from the moment it is
    // set.
    EXPECT_EQ (std::unique_ptr<Device> (factory->createDevice (wanted, nullptr)), nullptr);
    EXPECT_NE (std::unique_ptr<Device> (factory->createDevice (DeviceFactoryTestOtherIdentifier(), nullptr)), nullptr);

    // Abstract classes, a class that makes no device, or no classes at all: nothing.
    auto abstractMaker = make<DeviceFactory> ("DeviceFactoryTestAbstractMakerDeviceFactory");
    EXPECT_EQ (abstractMaker->createIdentifier (&parent), nullptr);
    EXPECT_EQ (abstractMaker->createDevice (DeviceFactoryTestOtherIdentifier(), nullptr), nullptr);
    auto objectMaker = make<DeviceFactory> ("DeviceFactoryTestObjectMakerDeviceFactory");
    // `wanted` is of the accepted identifier class, so the request gets as far as the device
    // class, and "Integer" is no device.
    EXPECT_EQ (objectMaker->createDevice (wanted, nullptr), nullptr);
    auto bare = make<DeviceFactory> ("GammaDeviceFactoryDeviceFactory");
    EXPECT_EQ (bare->createIdentifier (&parent), nullptr);
    EXPECT_EQ (bare->createDevice (wanted, nullptr), nullptr);
}

TEST_F (PalvoSDKDeviceFactoryTest, ASingleDeviceFactoryNamesItsOneDeviceAfterItselfAndNeverReplacesIt)
{
    Engine engine;
    auto factory = make<SingleDeviceFactory> ("SoloPortDeviceFactory");
    EXPECT_TRUE (factory->enumeratesDevices());
    // The default is not there after construction; the first enumeration has to make it.
    EXPECT_EQ (factory->defaultIdentifier.get(), nullptr);

    // The first enumeration makes the default and lists a copy of it.
    factory->refreshEnumeration (engine);
    // The field is typed as the base identifier, while `value` belongs to the string identifier.
    // The pointer is also kept to check below that the same object stays in place.
    auto* identifier = dynamic_cast<StringDeviceIdentifier*> (factory->defaultIdentifier.get());
    ASSERT_NE (identifier, nullptr);
    EXPECT_EQ (identifier->factory.get(), "Solo Port");
    EXPECT_EQ (identifier->value.get(), "Solo Port");
    ASSERT_EQ (factory->identifiers.getNumElements(), 1);
    // The list holds a copy equal to the default and not the default itself, so each has its own
    // object and replacing the list cannot destroy the default.
    EXPECT_NE (factory->identifiers.getTypedElement (0), identifier);
    EXPECT_TRUE (factory->identifiers.getTypedElement (0)->equalsSameClass (*identifier));

    // Initializing and enumerating again keep the same default.
    juce::String errorText;
    // Called after the enumeration has already made the default, the case in which a second
    // default could replace the first and leave `identifier` dangling.
    EXPECT_TRUE (factory->initialize (engine, errorText));
    factory->refreshEnumeration (engine);
    EXPECT_EQ (factory->defaultIdentifier.get(), identifier);
    EXPECT_EQ (factory->identifiers.getNumElements(), 1);

    std::unique_ptr<Device> device (factory->createDevice (*identifier, nullptr));
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getClass(), zek::findClass ("DeviceFactoryTestDevice"));
}

TEST_F (PalvoSDKDeviceFactoryTest, TheRefreshMessageRefreshesTheEnumeratingFactoriesOfItsEngineAndNothingWithoutOne)
{
    // Outside any engine: nothing happens.
    RefreshDeviceEnumerationMessage message;
    // Sent before the engine space has a root, so the handler finds no engine. The service is its
    // own sender, and the message is handled in the dispatch below.
    service.sendMessage (message, &service);
    service.dispatchMessages (service.getExecutionContext());
    EXPECT_TRUE (errors.isEmpty()) << errors.joinIntoString ("\n");

    auto* engine = new Engine();
    service.engineSpace.setRootObject (engine, true);
    auto* listing = make<DeviceFactoryTestListing> ("AlphaBetaDeviceFactory").release();
    auto* plain = make<DeviceFactoryTestTwice> ("GammaDeviceFactoryDeviceFactory").release();
    // Set before the message is sent, as the enumeration reads it during the dispatch.
    listing->found = { "desk" };
    engine->deviceFactories.append (plain, false);
    engine->deviceFactories.append (listing, false);

    service.sendMessage (message, &service);
    service.dispatchMessages (service.getExecutionContext());
    // One message, one enumeration: sending alone does not enumerate, and the refresh does not
    // probe the factory first.
    EXPECT_EQ (listing->numEnumerations, 1);
    EXPECT_EQ (texts (listing->identifiers), "desk");
    // This factory is in the same engine but does not enumerate devices, so its list stays empty
    // and, as in the first part, nothing is expected of it.
    EXPECT_TRUE (plain->identifiers.isEmpty());
}

} // namespace
} // namespace palvo::enginetest
