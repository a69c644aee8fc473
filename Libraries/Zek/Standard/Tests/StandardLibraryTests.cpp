/*
 * Compares the classes registered in the object model with a hand-written table, and checks that
 * the library "Standard" can be taken out and the model started again. The table pairs a class
 * name with a function that fetches its handle, its base and its abstractness; row i stands for
 * the class registered at position i. The TEST_F cases run on a fixture that starts the model
 * before the body and shuts it down afterwards. The removal case uses no fixture, because it must
 * see the handles before start-up and after shutdown, so it makes those calls itself.
 */
#include "StandardTestSupport.h"

#include "Zek/Application/ExtentedProcessorStats.h"
#include "Zek/Application/ProcessorCapabilities.h"
#include "Zek/Application/Program.h"
#include "Zek/Application/SoftwareVersion.h"
#include "Zek/Application/SystemStats.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Container/DynamicVariable.h"
#include "Zek/Container/DynamicVariableClassGenerator.h"
#include "Zek/Container/DynamicVariableSignature.h"
#include "Zek/Container/DynamicVariableVector.h"
#include "Zek/Container/SelectionAccessor.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/StateObject.h"
#include "Zek/Network/ClearObjectSpaceMessage.h"
#include "Zek/Network/CompositeTransaction.h"
#include "Zek/Network/DiffObjectSpaceMessage.h"
#include "Zek/Network/DummyTransaction.h"
#include "Zek/Network/GroupIssue.h"
#include "Zek/Network/GroupTask.h"
#include "Zek/Network/History.h"
#include "Zek/Network/Issue.h"
#include "Zek/Network/LeafIssue.h"
#include "Zek/Network/Message.h"
#include "Zek/Network/MessageProcessor.h"
#include "Zek/Network/MirroredTransaction.h"
#include "Zek/Network/MirroringMessage.h"
#include "Zek/Network/MirroringRequestRemoteCall.h"
#include "Zek/Network/RemoteCall.h"
#include "Zek/Network/RemoteCallResultMessage.h"
#include "Zek/Network/Service.h"
#include "Zek/Network/StoreMessageProcessor.h"
#include "Zek/Network/SuccessStatus.h"
#include "Zek/Network/Task.h"
#include "Zek/Network/ToSuccessStatusExecutionContext.h"
#include "Zek/Network/Transaction.h"
#include "Zek/Standard/AttributedString.h"
#include "Zek/Standard/BoundedMemorySize.h"
#include "Zek/Standard/Buffer.h"
#include "Zek/Standard/BufferArray.h"
#include "Zek/Standard/BufferLayout.h"
#include "Zek/Standard/BufferWithLayout.h"
#include "Zek/Standard/Color.h"
#include "Zek/Standard/ColorShift.h"
#include "Zek/Standard/ColorWithAlpha.h"
#include "Zek/Standard/DefaultPreset.h"
#include "Zek/Standard/GammaCorrection.h"
#include "Zek/Standard/HierarchicalSelection.h"
#include "Zek/Standard/HierarchicalSelectionClassGenerator.h"
#include "Zek/Standard/MemoryBlockDescription.h"
#include "Zek/Standard/MemoryBuffer.h"
#include "Zek/Standard/MemorySize.h"
#include "Zek/Standard/NativeDirectory.h"
#include "Zek/Standard/NativeDirectoryVector.h"
#include "Zek/Standard/NativeFile.h"
#include "Zek/Standard/ObjectPresets.h"
#include "Zek/Standard/PixelPoint.h"
#include "Zek/Standard/PixelRectangle.h"
#include "Zek/Standard/PixelSize.h"
#include "Zek/Standard/Preset.h"
#include "Zek/Standard/PresetSelector.h"
#include "Zek/Standard/ProgressionStatistics.h"
#include "Zek/Standard/Property.h"
#include "Zek/Standard/Rational.h"
#include "Zek/Standard/ResizableBuffer.h"
#include "Zek/Standard/Seed.h"
#include "Zek/Standard/StandardEnumerations.h"
#include "Zek/Standard/Time.h"
#include "Zek/Standard/VectorBuffer.h"

#include <set>

namespace zek::standardtest
{
namespace
{

/** The classes of the library "Standard", in the order they must be registered. */
struct Row
{
    // Full expression text of the class. It serves both as the expected getClassExpressionText()
    // and as the key for findClass() and hasClass().
    const char* name;
    // A function and not a stored Class pointer, because the answer changes during a run: null
    // before the model starts, the class while the library exists, null again after removal. A
    // pointer read once when the table is built would miss these changes.
    Class* (*handle)();
    // Expression text of the direct base, not of a more distant ancestor: "UInt8Buffer" names
    // "MemoryBuffer", not "Buffer". Being text, it can also name a generated base such as
    // "OwnedVector(NativeDirectory)" without needing a handle for it.
    const char* base;
    // Drives two checks: the expected isAbstract(), and whether createObject() must return null or
    // an object.
    bool abstract;
};

// Gives the getInstance() of different metaclasses one common signature returning Class*, so that
// their addresses fit the handle field of Row.
template <class MetaClass>
Class* handleOf()     { return MetaClass::getInstance(); }

// Position is part of the expectation, so a new class needs its row at the place where it is
// registered, not just anywhere in the table. Where a base has a row of its own, that row stands
// above those of its derived classes: "Buffer", then "ResizableBuffer", then "MemoryBuffer", then
// the typed buffers. Bases without a row, such as "Object", "Number" or "Enumeration", come from
// outside this table.
const Row rows[] =
{
    { "State",                             handleOf<StateObjectClass>,                         "Object",                          false },
    { "Accessor",                          handleOf<AccessorClass>,                            "Object",                          false },
    { "SelectionAccessor",                 handleOf<SelectionAccessorClass>,                   "Accessor",                        false },
    { "MemorySize",                        handleOf<MemorySizeClass>,                          "Number",                          false },
    { "BoundedMemorySize",                 handleOf<BoundedMemorySizeClass>,                   "MemorySize",                      false },
    { "Rational",                          handleOf<RationalClass>,                            "Object",                          false },
    { "Seed",                              handleOf<SeedClass>,                                "Object",                          false },
    { "Color",                             handleOf<ColorClass>,                               "Object",                          false },
    { "ColorWithAlpha",                    handleOf<ColorWithAlphaClass>,                      "Color",                           false },
    { "ColorShift",                        handleOf<ColorShiftClass>,                          "Object",                          false },
    { "GammaCorrection",                   handleOf<GammaCorrectionClass>,                     "Object",                          false },
    { "PixelPoint",                        handleOf<PixelPointClass>,                          "Object",                          false },
    { "PixelSize",                         handleOf<PixelSizeClass>,                           "Object",                          false },
    { "PixelRectangle",                    handleOf<PixelRectangleClass>,                      "Object",                          false },
    { "Justification",                     handleOf<JustificationClass>,                       "Enumeration",                     false },
    { "FrameSidesLink",                    handleOf<FrameSidesLinkClass>,                      "Enumeration",                     false },
    { "Time",                              handleOf<TimeClass>,                                "Object",                          false },
    { "ProgressionStatistics",             handleOf<ProgressionStatisticsClass>,               "Object",                          false },
    { "NativeFile",                        handleOf<NativeFileClass>,                          "Object",                          false },
    { "NativeDirectory",                   handleOf<NativeDirectoryClass>,                     "NativeFile",                      false },
    { "NativeDirectoryVector",             handleOf<NativeDirectoryVectorClass>,               "OwnedVector(NativeDirectory)",    false },
    { "BufferComponentType",               handleOf<BufferComponentTypeClass>,                 "Enumeration",                     false },
    { "BufferLayout",                      handleOf<BufferLayoutClass>,                        "NameableObject",                  false },
    { "Buffer",                            handleOf<BufferClass>,                              "Object",                          true },
    { "ResizableBuffer",                   handleOf<ResizableBufferClass>,                     "Buffer",                          true },
    { "MemoryBuffer",                      handleOf<MemoryBufferClass>,                        "ResizableBuffer",                 true },
    { "UInt8Buffer",                       handleOf<UInt8BufferClass>,                         "MemoryBuffer",                    false },
    { "Int32Buffer",                       handleOf<Int32BufferClass>,                         "MemoryBuffer",                    false },
    { "UInt32Buffer",                      handleOf<UInt32BufferClass>,                        "MemoryBuffer",                    false },
    { "Float32Buffer",                     handleOf<Float32BufferClass>,                       "MemoryBuffer",                    false },
    { "Float64Buffer",                     handleOf<Float64BufferClass>,                       "MemoryBuffer",                    false },
    { "BufferWithLayout",                  handleOf<BufferWithLayoutClass>,                    "Object",                          false },
    { "BufferArray",                       handleOf<BufferArrayClass>,                         "OwnedVector(BufferWithLayout)",   false },
    { "SuccessState",                      handleOf<SuccessStateClass>,                        "Enumeration",                     false },
    { "SuccessStatus",                     handleOf<SuccessStatusClass>,                       "Object",                          false },
    { "Issue",                             handleOf<IssueClass>,                               "Object",                          true },
    { "LeafIssue",                         handleOf<LeafIssueClass>,                           "Issue",                           false },
    { "GroupIssue",                        handleOf<GroupIssueClass>,                          "Issue",                           false },
    { "ActivationState",                   handleOf<ActivationStateClass>,                     "Enumeration",                     false },
    { "Orientation",                       handleOf<OrientationClass>,                         "Enumeration",                     false },
    { "SoftwareVersion",                   handleOf<SoftwareVersionClass>,                     "Object",                          false },
    { "HierarchicalSelectionStatus",       handleOf<HierarchicalSelectionStatusClass>,         "Enumeration",                     false },
    { "HierarchicalSelection",             handleOf<HierarchicalSelectionClass>,               "Object",                          true },
    { "ExtentedProcessorStats",            handleOf<ExtentedProcessorStatsClass>,              "Object",                          false },
    { "OperatingSystemType",               handleOf<OperatingSystemTypeClass>,                 "Enumeration",                     false },
    { "ProcessorCapabilities",             handleOf<ProcessorCapabilitiesClass>,               "Object",                          false },
    { "SystemStats",                       handleOf<SystemStatsClass>,                         "Object",                          false },
    { "ExecutionContext",                  handleOf<ExecutionContextClass>,                    "Object",                          true },
    { "ToStringExecutionContext",          handleOf<ToStringExecutionContextClass>,            "ExecutionContext",                false },
    { "ToSuccessStatusExecutionContext",   handleOf<ToSuccessStatusExecutionContextClass>,     "ExecutionContext",                true },
    { "Message",                           handleOf<MessageClass>,                             "Object",                          true },
    { "MessageProcessor",                  handleOf<MessageProcessorClass>,                    "NameableObject",                  true },
    { "StoreMessageProcessor",             handleOf<StoreMessageProcessorClass>,               "MessageProcessor",                false },
    { "RemoteCallResultMessage",           handleOf<RemoteCallResultMessageClass>,             "Message",                         false },
    { "RemoteCall",                        handleOf<RemoteCallClass>,                          "Message",                         true },
    { "MirroringRequestRemoteCall",        handleOf<MirroringRequestRemoteCallClass>,          "RemoteCall",                      false },
    { "DiffObjectSpaceMessage",            handleOf<DiffObjectSpaceMessageClass>,              "Message",                         false },
    { "MirroringMessage",                  handleOf<MirroringMessageClass>,                    "Message",                         false },
    { "ClearObjectSpaceMessage",           handleOf<ClearObjectSpaceMessageClass>,             "Message",                         false },
    { "Transaction",                       handleOf<TransactionClass>,                         "NameableObject",                  true },
    { "DummyTransaction",                  handleOf<DummyTransactionClass>,                    "Transaction",                     false },
    { "CompositeTransaction",              handleOf<CompositeTransactionClass>,                "Transaction",                     false },
    { "MirroredTransaction",               handleOf<MirroredTransactionClass>,                 "Transaction",                     true },
    { "CreateObjectMirroredTransaction",   handleOf<CreateObjectMirroredTransactionClass>,     "MirroredTransaction",             false },
    { "UpdateObjectMirroredTransaction",   handleOf<UpdateObjectMirroredTransactionClass>,     "MirroredTransaction",             false },
    { "DestroyObjectMirroredTransaction",  handleOf<DestroyObjectMirroredTransactionClass>,    "MirroredTransaction",             false },
    { "History",                           handleOf<HistoryClass>,                             "Object",                          false },
    { "Service",                           handleOf<ServiceClass>,                             "MessageProcessor",                true },
    { "Program",                           handleOf<ProgramClass>,                             "Object",                          false },
    { "DynamicVariableSignature",          handleOf<DynamicVariableSignatureClass>,            "Object",                          false },
    { "DynamicVariable",                   handleOf<DynamicVariableClass>,                     "Object",                          true },
    { "DynamicVariableVector",             handleOf<DynamicVariableVectorClass>,               "OwnedVector(DynamicVariable)",    true },
    { "Property",                          handleOf<PropertyClass>,                            "Object",                          false },
    { "MemoryBlockDescription",            handleOf<MemoryBlockDescriptionClass>,              "Object",                          false },
    { "AttributedString",                  handleOf<AttributedStringClass>,                    "Object",                          false },
    { "Preset",                            handleOf<PresetClass>,                              "Object",                          true },
    { "DefaultPreset",                     handleOf<DefaultPresetClass>,                       "Preset",                          false },
    { "ObjectPresets",                     handleOf<ObjectPresetsClass>,                       "Object",                          true },
    { "PresetSelector",                    handleOf<PresetSelectorClass>,                      "Object",                          true },
    { "TaskState",                         handleOf<TaskStateClass>,                           "Enumeration",                     false },
    { "Task",                              handleOf<TaskClass>,                                "NameableObject",                  true },
    { "GroupTask",                         handleOf<GroupTaskClass>,                           "Task",                            false },
};

using StandardLibrary = StandardModelTest;

//==============================================================================
TEST_F (StandardLibrary, FollowsContainerAndRegistersItsTableInOrder)
{
    // The fixture has already started the model, so the library tree can be searched straight
    // away.
    auto* zek = TopLevelLibrary::getInstance()->findLibrary ("Zek");
    // An ASSERT leaves the test at once, which is needed here because the pointer is used on the
    // next line. The EXPECT checks further down only record a failure and go on.
    ASSERT_NE (zek, nullptr);
    // Five is the least that makes the indexes 3 and 4 below valid. More are accepted, so a
    // library added behind "Standard" does not break this test.
    ASSERT_GE (zek->getNumSubLibraries(), 5);
    // The two names together pin "Standard" to the place directly behind "Container"; a library
    // inserted ahead of either one shifts the indexes and fails here.
    EXPECT_EQ (zek->getSubLibrary (3)->getLibraryName(), "Container");
    EXPECT_EQ (zek->getSubLibrary (4)->getLibraryName(), "Standard");

    auto* standard = zek->getSubLibrary (4);
    // The exact count is a precondition of the loop, which runs to getNumClasses() and indexes the
    // table with the same i: with one class more than rows it would read past the end of the
    // array. The cast keeps both sides of the comparison signed.
    ASSERT_EQ (standard->getNumClasses(), (int) std::size (rows));

    // Failures inside the loop do not stop it, so one run reports all the rows that differ. Each
    // message carries the row name, or the position where the name itself is in question.
    for (int i = 0; i < standard->getNumClasses(); ++i)
    {
        const auto& row = rows[i];
        auto* cls = standard->getClassAt (i);
        // A class missing from the middle of the table makes this fail for that position and the
        // ones after it, so the first reported position is the one to look at.
        EXPECT_EQ (cls->getClassExpressionText(), row.name) << "position " << i;
        // The same class must be reached in three ways: by position, by its static handle and by
        // name. For i = 6 these are getClassAt (6), SeedClass::getInstance() and findClass
        // ("Seed"). Pointers are compared, so a second class object with an equal name would not
        // pass.
        EXPECT_EQ (cls, row.handle()) << row.name;
        EXPECT_EQ (findClass (row.name), cls) << row.name;
        EXPECT_TRUE (cls->isDeclared()) << row.name;
        EXPECT_EQ (cls->isAbstract(), row.abstract) << row.name;

        // The base is tested for null before its text is read; a class without one is recorded as
        // a failure and the loop continues with the next row.
        if (auto* base = cls->getDeclaredBaseClass())
            EXPECT_EQ (base->getClassExpressionText(), row.base) << row.name;
        else
            ADD_FAILURE() << row.name << " has no base class";

        // Abstract classes make nothing; every other class makes an object of itself.
        std::unique_ptr<Object> created (cls->createObject());

        // Three outcomes are told apart. For "Buffer", which is abstract, createObject() must give
        // null. For "Color" a null is a failure of its own, caught before getClass() is called on
        // it, and a real object must report exactly the class that made it, not a base of it. The
        // unique_ptr deletes the object at the end of each pass.
        if (row.abstract)
            EXPECT_EQ (created, nullptr) << row.name;
        else if (created == nullptr)
            ADD_FAILURE() << row.name << " made no object";
        else
            EXPECT_EQ (created->getClass(), cls) << row.name;
    }

    // Generators are counted apart from classes and have no rows in the table. The loop below
    // relies on there being two of them.
    ASSERT_EQ (standard->getNumGenerators(), 2);
    // The order is checked as well as the names: index 0 and index 1 are not interchangeable.
    EXPECT_EQ (standard->getGeneratorAt (0)->getName(), "HierarchicalSelection");
    EXPECT_EQ (standard->getGeneratorAt (1)->getName(), "DynamicVariable");

    // Looks each generator up in the registry by its own name and expects the very same object, so
    // the library's list and the registry cannot disagree.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ (ClassRegistry::getInstance()->findGenerator (standard->getGeneratorAt (i)->getName()),
                   standard->getGeneratorAt (i));
}

// Covers the sublibraries of "Zek" together, where the test above looks at "Standard" alone. It
// needs no table: each class is checked against its own name, its library and the registry.
TEST_F (StandardLibrary, EveryClassOfTheZekLibrariesIsRegisteredOnceUnderItsName)
{
    auto* zek = TopLevelLibrary::getInstance()->findLibrary ("Zek");
    ASSERT_NE (zek, nullptr);

    // The order counts, since two StringArrays are equal only if the same strings stand at the
    // same positions.
    const juce::StringArray expectedLibraries { "Core", "Atomic", "Pointer", "Container", "Standard" };
    juce::StringArray libraries;

    for (int i = 0; i < zek->getNumSubLibraries(); ++i)
        libraries.add (zek->getSubLibrary (i)->getLibraryName());

    // The network library joins after "Standard" when it is written.
    libraries.removeString ("Network");
    // Only the list of names has lost "Network". The loop below walks the sublibraries themselves,
    // so the classes of such a library are still checked when it is present.
    EXPECT_EQ (libraries, expectedLibraries);

    // One set for all libraries, declared outside the loops, so that a name used in two different
    // libraries is found as well as one used twice within the same library.
    std::set<juce::String> names;

    for (int i = 0; i < zek->getNumSubLibraries(); ++i)
    {
        auto* library = zek->getSubLibrary (i);

        for (int c = 0; c < library->getNumClasses(); ++c)
        {
            auto* cls = library->getClassAt (c);
            const auto name = cls->getClassExpressionText();
            // insert() returns a pair whose second member is false when the name was already in
            // the set. If "Color" turned up again, the set would stay as it was and the failure
            // would name "Color".
            EXPECT_TRUE (names.insert (name).second) << name << " is registered twice";
            // Complements the set: a lookup by name yields a single class, so of two classes
            // sharing a name at least one fails this comparison.
            EXPECT_EQ (findClass (name), cls) << name;
            // Checks the link in the other direction: the library lists the class, and the class
            // must name that library as its owner.
            EXPECT_EQ (cls->getLibrary(), library) << name;
            EXPECT_TRUE (cls->isDeclared()) << name;
        }
    }
}

// Looks up classes written as a generator name with a class in parentheses. They have no rows in
// the table, so their base, abstractness and contents are checked here, one example for each of
// the two generators.
TEST_F (StandardLibrary, GeneratedClasses)
{
    auto* selection = findClass ("HierarchicalSelection(Int32Buffer)");
    ASSERT_NE (selection, nullptr);
    // Abstract like its base, so createObject() further down must return null although the class
    // itself exists.
    EXPECT_TRUE (selection->isAbstract());
    EXPECT_EQ (selection->getDeclaredBaseClass(), HierarchicalSelectionClass::getInstance());
    // The class between the parentheses is kept as the attribute "target", and it is the class
    // object itself that is compared, not its name.
    EXPECT_EQ (selection->getClassAttribute ("target", nullptr), Int32BufferClass::getInstance());
    // The temporary unique_ptr takes ownership of the result, so an object returned against
    // expectation fails the check and is still deleted.
    EXPECT_EQ (std::unique_ptr<Object> (selection->createObject()), nullptr);

    auto* variable = findClass ("DynamicVariable(Real)");
    ASSERT_NE (variable, nullptr);
    // The opposite of the selection above: "DynamicVariable" is abstract in the table, while the
    // class generated from it for "Real" can make objects.
    EXPECT_FALSE (variable->isAbstract());
    EXPECT_EQ (variable->getDeclaredBaseClass(), DynamicVariableClass::getInstance());

    std::unique_ptr<Object> created (variable->createObject());
    ASSERT_NE (created, nullptr);
    const auto numVariables = created->getNumVariables();
    // The generated class adds exactly one variable to those of its base. This is an ASSERT
    // because the checks below take the last index to be the added one: if the base had 3
    // variables, the object would have 4 and the new one would sit at index 3.
    ASSERT_EQ (numVariables, DynamicVariableClass::getInstance()->getNumVariables() + 1);
    ASSERT_NE (created->getVariableDeclarationAt (numVariables - 1), nullptr);
    EXPECT_EQ (created->getVariableDeclarationAt (numVariables - 1)->getName(), "value");
    // The added variable must exist inside the new object and be of the class named in the
    // expression, here "Real".
    auto* value = created->getVariable (numVariables - 1);
    ASSERT_NE (value, nullptr);
    EXPECT_EQ (value->getClass(), RealClass::getInstance());
}

//==============================================================================
TEST (StandardLibraryRemoval, EveryHandleIsNullOutsideTheLibraryAndTheModelRestartsCleanly)
{
    // Nothing has started the model in this test, and a preceding fixture test shuts its model
    // down in its destructor. Asking for a handle must therefore give null and must not bring a
    // class into being.
    for (auto& row : rows)
        EXPECT_EQ (row.handle(), nullptr) << row.name << " before the library exists";

    // Without the fixture, start-up and shutdown are paired by hand in this test.
    initializeObjectModel();
    // Generated classes are requested before the removal, so that it has some to deal with. The
    // argument "Color" belongs to the removed library itself, while "Real" has no row in the table
    // and comes from elsewhere.
    ASSERT_NE (findClass ("DynamicVariable(Real)"), nullptr);
    ASSERT_NE (findClass ("HierarchicalSelection(Color)"), nullptr);

    // Confirms that the handles were set in between. Without this, the null checks after the
    // removal would also pass for handles that never got a value.
    for (auto& row : rows)
        EXPECT_NE (row.handle(), nullptr) << row.name;

    // Fetched before the removal and used after it: taking out one library leaves the registry in
    // place.
    auto* registry = ClassRegistry::getInstance();
    // Removes "Standard" alone, through its parent; the rest of the model is still running during
    // the checks that follow.
    TopLevelLibrary::getInstance()->findLibrary ("Zek")->removeLibrary ("Standard");

    for (auto& row : rows)
    {
        // Both ways to a class must be closed: the static handle is reset and the registry no
        // longer knows the name. Either one left behind would lead to a class whose library is
        // gone.
        EXPECT_EQ (row.handle(), nullptr) << row.name;
        EXPECT_FALSE (registry->hasClass (row.name)) << row.name;
    }

    // The generators must go along with the classes.
    EXPECT_EQ (registry->findGenerator ("DynamicVariable"), nullptr);
    EXPECT_EQ (registry->findGenerator ("HierarchicalSelection"), nullptr);
    // This expression was found before the removal, so null shows two things: the generated class
    // was not kept, and the lookup did not make it anew.
    EXPECT_EQ (findClass ("DynamicVariable(Real)"), nullptr);
    // Shuts down a model from which "Standard" has already been taken, so the shutdown has to cope
    // with a library missing from the tree.
    shutdownObjectModel();

    // Start-up, every library, shutdown, and again: nothing left behind (LeakSanitizer watches).
    for (int round = 0; round < 2; ++round)
    {
        // The second round starts from what the first shutdown left, which shows that start-up
        // does not depend on values that are set only once per process.
        initializeObjectModel();
        // "State" and "GroupTask" are the first and last rows of the table, so this short check
        // touches both ends of the registration.
        EXPECT_EQ (findClass ("State"), StateObjectClass::getInstance());
        EXPECT_NE (findClass ("GroupTask"), nullptr);
        std::unique_ptr<Object> task (findClass ("GroupTask")->createObject());
        EXPECT_NE (task, nullptr);
        // The default objects are reset before the shutdown, while the model is still up. The
        // destructor of the fixture keeps the same order.
        TopLevelLibrary::getInstance()->resetDefaultObjects();
        shutdownObjectModel();
    }

    // The same condition as at the start of the test, now reached after three start-ups and three
    // shutdowns.
    for (auto& row : rows)
        EXPECT_EQ (row.handle(), nullptr) << row.name << " after shutdown";
}

} // namespace
} // namespace zek::standardtest
