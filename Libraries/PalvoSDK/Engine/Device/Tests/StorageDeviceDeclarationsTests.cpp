// What every State file, mirror and editor sees of a storage device: its eight reports in their
// order, all read-only but the trigger that restarts the read figures, and its service.

#include "PalvoSDK/Engine/Device/StorageDevice.h"
#include "PalvoSDK/Tests/ClassTableTestSupport.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "Zek/Application/Tests/ClassSweep.h"
#include "Zek/Core/ObjectExporter.h"

namespace palvo
{
namespace
{

/** The storage device's own variables, in their declared order. */
const char* const storageDeclarationNames[] = { "diskUsage", "numReaders", "bufferedRead", "directAccessRead",
                                                 "readingRate", "maximumReadingRate", "resetReadStatistics", "write" };

// Adds nothing of its own: it joins the collector of declaration reports, asked by class name in
// the first test, to the object model's fixture. C++ builds bases in the order written, so the
// collector stands before the object model's fixture is built and is destroyed after it.
class StorageDeviceDeclarationsTest : protected zek::test::DeclarationReports, public test::SdkObjectModelTest {};

TEST_F (StorageDeviceDeclarationsTest, TheDeviceAndItsServiceDeclareTheirBasesAndVariables)
{
    auto* deviceClass = zek::findClass ("StorageDevice");
    auto* serviceClass = zek::findClass ("StorageDeviceService");
    // Both pointers are followed from here on, so a class that cannot be found ends the test
    // instead of crashing it.
    ASSERT_NE (deviceClass, nullptr);
    ASSERT_NE (serviceClass, nullptr);
    // This compares pointers: the class found by name must be the very object the C++ type hands
    // out, not a second one with equal contents.
    EXPECT_EQ (deviceClass, StorageDevice::getStaticClass());
    EXPECT_EQ (deviceClass->getBaseClass(), zek::findClass ("Device"));
    EXPECT_EQ (serviceClass->getBaseClass(), zek::findClass ("Service"));
    EXPECT_FALSE (deviceClass->isAbstract());
    EXPECT_FALSE (serviceClass->isAbstract());

    // Whatever the device is asked to become, its class is never to be changed.
    EXPECT_FALSE (deviceClass->getBooleanAttribute ("mutable", true));

    auto device = create ("StorageDevice");
    ASSERT_NE (dynamic_cast<StorageDevice*> (device.get()), nullptr);
    // The names repeat storageDeclarationNames, here paired with their types. A new variable has
    // to be entered in both lists for all the tests to cover it.
    test::expectOwnVariables (*deviceClass, device.get(),
                              { { "diskUsage", "BoundedMemorySize" }, { "numReaders", "PositiveInteger" },
                                { "bufferedRead", "MemorySize" }, { "directAccessRead", "MemorySize" },
                                { "readingRate", "MemorySize" }, { "maximumReadingRate", "MemorySize" },
                                { "resetReadStatistics", "Trigger" }, { "write", "MemorySize" } });

    auto service = create ("StorageDeviceService");
    ASSERT_NE (dynamic_cast<StorageDeviceService*> (service.get()), nullptr);
    // An empty list: the service adds no variable to those of its base.
    test::expectOwnVariables (*serviceClass, service.get(), {});

    // The attribute texts parsed without a word from their declarations.
    EXPECT_EQ (reports.getReports ("StorageDevice"), juce::String());
    EXPECT_EQ (reports.getReports ("StorageDeviceService"), juce::String());
}

TEST_F (StorageDeviceDeclarationsTest, OnlyTheResetTriggerCanBeEditedAndTheFiguresShowInTheirUnits)
{
    auto device = create ("StorageDevice");
    auto* storage = dynamic_cast<StorageDevice*> (device.get());
    ASSERT_NE (storage, nullptr);

    for (auto* name : storageDeclarationNames)
    {
        SCOPED_TRACE (name);
        // The name becomes a juce::String first, because comparing two plain character pointers
        // would compare addresses and not text.
        const bool editable = juce::String (name) == "resetReadStatistics";
        auto* declaration = StorageDevice::getStaticClass()->getVariableDeclaration (name);
        ASSERT_NE (declaration, nullptr);
        // The rule is checked twice, on the class's declaration and below on the variable of a
        // living device, since the two flags are asked in different places and have opposite
        // senses.
        EXPECT_EQ (declaration->isReadOnly(), ! editable);
        auto* variable = storage->findVariable (name);
        ASSERT_NE (variable, nullptr);
        EXPECT_EQ (variable->isEditable(), editable);
    }

    // The disk usage reads in gigabytes, the two reading rates per second, the byte counts plainly.
    const juce::uint64 gigabyte = 1024 * 1024 * 1024;
    // The bound goes in before the value, so that 2 GiB already lies within its range when it is
    // set.
    storage->diskUsage.setBound (8 * gigabyte);
    storage->diskUsage.setValue (2 * gigabyte);
    EXPECT_EQ (storage->diskUsage.toString(), juce::String ("2.0 / 8.0 Gb"));

    for (auto* size : { &storage->readingRate, &storage->maximumReadingRate, &storage->bufferedRead })
        size->setValue (3 * 1024 * 1024);

    // All three sizes hold 3 MiB, so the plain text of bufferedRead serves as the expected number.
    // Only the "/s" is fixed here, and the way a size is written may change without breaking the
    // test.
    EXPECT_EQ (storage->readingRate.toString(), storage->bufferedRead.toString() + "/s");
    EXPECT_EQ (storage->maximumReadingRate.toString(), storage->bufferedRead.toString() + "/s");
    EXPECT_FALSE (storage->bufferedRead.toString().endsWith ("/s")) << storage->bufferedRead.toString();
}

TEST_F (StorageDeviceDeclarationsTest, ADeviceThroughStateTextKeepsItsEightVariablesInOrder)
{
    auto device = create ("StorageDevice");
    auto* storage = dynamic_cast<StorageDevice*> (device.get());
    ASSERT_NE (storage, nullptr);

    // A distinct figure in each, so that a variable read into its neighbour shows.
    storage->diskUsage.setBound (1000000);
    storage->diskUsage.setValue (4000);
    storage->numReaders.setValue (3);
    storage->bufferedRead.setValue (5000);
    storage->directAccessRead.setValue (6000);
    storage->readingRate.setValue (7000);
    storage->maximumReadingRate.setValue (8000);
    storage->write.setValue (9000);

    // As mirrors and messages carry a device: the read-only reports too.
    const auto state = zek::StateObjectExporter::objectToState (*storage, zek::ObjectExporter::exportReadOnlyVariables, true);
    ASSERT_NE (state, nullptr);
    const auto text = state->toText();
    // Starts below zero so that a first name found at index 0 still counts as later.
    int last = -1;

    for (auto* name : storageDeclarationNames)
    {
        // The search heeds case, so "readingRate =" is not found inside "maximumReadingRate =",
        // whose R is a capital. An absent name gives -1, which fails the comparison below just as
        // a misplaced one does.
        const auto at = text.indexOf (juce::String (name) + " =");
        EXPECT_GT (at, last) << name << " out of order in " << text;
        // Keeps the furthest position reached, so one bad name does not lower the mark for those
        // after it. With positions 10, -1 and 40, only the second fails.
        last = juce::jmax (last, at);
    }

    juce::String parseErrors;
    zek::ToStringExecutionContext parsing (parseErrors);
    const auto read = zek::State::readFromText (parsing, text, "storage device");
    ASSERT_NE (read, nullptr) << parseErrors;

    juce::String loadReports;
    zek::ToStringExecutionContext loading (loadReports);
    // The new object is owned before its type is checked, so it is freed even when the cast fails.
    std::unique_ptr<zek::Object> loaded (zek::createObjectFromState (loading, read, false, nullptr));
    auto* copy = dynamic_cast<StorageDevice*> (loaded.get());
    ASSERT_NE (copy, nullptr) << loadReports;
    // A device can come back whole and still have caused a complaint on the way, so the reports
    // are checked apart from the values.
    EXPECT_TRUE (loadReports.isEmpty()) << loadReports;

    // Seven of the eight are compared, as the trigger was given no figure. The disk usage counts
    // twice, since its bound has to travel with its value.
    EXPECT_EQ (copy->diskUsage.getValue(), 4000u);
    EXPECT_EQ (copy->diskUsage.getBound(), 1000000u);
    EXPECT_EQ (copy->numReaders.getValue(), 3);
    EXPECT_EQ (copy->bufferedRead.getValue(), 5000u);
    EXPECT_EQ (copy->directAccessRead.getValue(), 6000u);
    EXPECT_EQ (copy->readingRate.getValue(), 7000u);
    EXPECT_EQ (copy->maximumReadingRate.getValue(), 8000u);
    EXPECT_EQ (copy->write.getValue(), 9000u);
}

} // namespace
} // namespace palvo
