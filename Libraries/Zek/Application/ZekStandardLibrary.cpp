/*
 * Fills the library from one static table, which the constructor walks to register the classes and
 * generators and the destructor walks to remove them. It also lends two functions to code that
 * reaches them only through hooks: one reads a frame rate out of a "Rational" object for Seconds,
 * the other makes a software version object for NetworkServerInformation. Both functions look up a
 * class handle that is set only while the table's classes are registered. The hooks are therefore
 * installed after the registrations and removed before them. The table is constant and shared, so
 * a model that is shut down and started again registers the same entries afresh.
 */
#include "Zek/Application/ZekStandardLibrary.h"

#include "Zek/Application/ExtentedProcessorStats.h"
#include "Zek/Application/ProcessorCapabilities.h"
#include "Zek/Application/Program.h"
#include "Zek/Application/SoftwareVersion.h"
#include "Zek/Application/SystemStats.h"
#include "Zek/Atomic/Duration.h"
#include "Zek/Atomic/Integer.h"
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
#include "Zek/Network/NetworkServerInformation.h"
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

namespace zek
{

namespace
{
    /** The classes in registration order; removal walks it backwards. A generator follows the class
        of the same name. */
    const LibraryRegistration registrations[] =
    {
        registerClass<StateObjectClass>                         ("State"),
        registerClass<AccessorClass>                            ("Accessor"),
        registerClass<SelectionAccessorClass>                   ("SelectionAccessor"),
        registerClass<MemorySizeClass>                          ("MemorySize"),
        registerClass<BoundedMemorySizeClass>                   ("BoundedMemorySize"),
        registerClass<RationalClass>                            ("Rational"),
        registerClass<SeedClass>                                ("Seed"),
        registerClass<ColorClass>                               ("Color"),
        registerClass<ColorWithAlphaClass>                      ("ColorWithAlpha"),
        registerClass<ColorShiftClass>                          ("ColorShift"),
        registerClass<GammaCorrectionClass>                     ("GammaCorrection"),
        registerClass<PixelPointClass>                          ("PixelPoint"),
        registerClass<PixelSizeClass>                           ("PixelSize"),
        registerClass<PixelRectangleClass>                      ("PixelRectangle"),
        registerClass<JustificationClass>                       ("Justification"),
        registerClass<FrameSidesLinkClass>                      ("FrameSidesLink"),
        registerClass<TimeClass>                                ("Time"),
        registerClass<ProgressionStatisticsClass>               ("ProgressionStatistics"),
        registerClass<NativeFileClass>                          ("NativeFile"),
        registerClass<NativeDirectoryClass>                     ("NativeDirectory"),
        registerClass<NativeDirectoryVectorClass>               ("NativeDirectoryVector"),
        registerClass<BufferComponentTypeClass>                 ("BufferComponentType"),
        registerClass<BufferLayoutClass>                        ("BufferLayout"),
        registerClass<BufferClass>                              ("Buffer"),
        registerClass<ResizableBufferClass>                     ("ResizableBuffer"),
        registerClass<MemoryBufferClass>                        ("MemoryBuffer"),
        registerClass<UInt8BufferClass>                         ("UInt8Buffer"),
        registerClass<Int32BufferClass>                         ("Int32Buffer"),
        registerClass<UInt32BufferClass>                        ("UInt32Buffer"),
        registerClass<Float32BufferClass>                       ("Float32Buffer"),
        registerClass<Float64BufferClass>                       ("Float64Buffer"),
        registerClass<BufferWithLayoutClass>                    ("BufferWithLayout"),
        registerClass<BufferArrayClass>                         ("BufferArray"),
        registerClass<SuccessStateClass>                        ("SuccessState"),
        registerClass<SuccessStatusClass>                       ("SuccessStatus"),
        registerClass<IssueClass>                               ("Issue"),
        registerClass<LeafIssueClass>                           ("LeafIssue"),
        registerClass<GroupIssueClass>                          ("GroupIssue"),
        registerClass<ActivationStateClass>                     ("ActivationState"),
        registerClass<OrientationClass>                         ("Orientation"),
        registerClass<SoftwareVersionClass>                     ("SoftwareVersion"),
        registerClass<HierarchicalSelectionStatusClass>         ("HierarchicalSelectionStatus"),
        registerClass<HierarchicalSelectionClass>               ("HierarchicalSelection"),
        registerGenerator<HierarchicalSelectionClassGenerator>  ("HierarchicalSelection"),
        registerClass<ExtentedProcessorStatsClass>              ("ExtentedProcessorStats"),
        registerClass<OperatingSystemTypeClass>                 ("OperatingSystemType"),
        registerClass<ProcessorCapabilitiesClass>               ("ProcessorCapabilities"),
        registerClass<SystemStatsClass>                         ("SystemStats"),
        registerClass<ExecutionContextClass>                    ("ExecutionContext"),
        registerClass<ToStringExecutionContextClass>            ("ToStringExecutionContext"),
        registerClass<ToSuccessStatusExecutionContextClass>     ("ToSuccessStatusExecutionContext"),
        registerClass<MessageClass>                             ("Message"),
        registerClass<MessageProcessorClass>                    ("MessageProcessor"),
        registerClass<StoreMessageProcessorClass>               ("StoreMessageProcessor"),
        registerClass<RemoteCallResultMessageClass>             ("RemoteCallResultMessage"),
        registerClass<RemoteCallClass>                          ("RemoteCall"),
        registerClass<MirroringRequestRemoteCallClass>          ("MirroringRequestRemoteCall"),
        registerClass<DiffObjectSpaceMessageClass>              ("DiffObjectSpaceMessage"),
        registerClass<MirroringMessageClass>                    ("MirroringMessage"),
        registerClass<ClearObjectSpaceMessageClass>             ("ClearObjectSpaceMessage"),
        registerClass<TransactionClass>                         ("Transaction"),
        registerClass<DummyTransactionClass>                    ("DummyTransaction"),
        registerClass<CompositeTransactionClass>                ("CompositeTransaction"),
        registerClass<MirroredTransactionClass>                 ("MirroredTransaction"),
        registerClass<CreateObjectMirroredTransactionClass>     ("CreateObjectMirroredTransaction"),
        registerClass<UpdateObjectMirroredTransactionClass>     ("UpdateObjectMirroredTransaction"),
        registerClass<DestroyObjectMirroredTransactionClass>    ("DestroyObjectMirroredTransaction"),
        registerClass<HistoryClass>                             ("History"),
        registerClass<ServiceClass>                             ("Service"),
        registerClass<ProgramClass>                             ("Program"),
        registerClass<DynamicVariableSignatureClass>            ("DynamicVariableSignature"),
        registerClass<DynamicVariableClass>                     ("DynamicVariable"),
        registerGenerator<DynamicVariableClassGenerator>        ("DynamicVariable"),
        registerClass<DynamicVariableVectorClass>               ("DynamicVariableVector"),
        registerClass<PropertyClass>                            ("Property"),
        registerClass<MemoryBlockDescriptionClass>              ("MemoryBlockDescription"),
        registerClass<AttributedStringClass>                    ("AttributedString"),
        registerClass<PresetClass>                              ("Preset"),
        registerClass<DefaultPresetClass>                       ("DefaultPreset"),
        registerClass<ObjectPresetsClass>                       ("ObjectPresets"),
        registerClass<PresetSelectorClass>                      ("PresetSelector"),
        registerClass<TaskStateClass>                           ("TaskState"),
        registerClass<TaskClass>                                ("Task"),
        registerClass<GroupTaskClass>                           ("GroupTask"),
    };

    /** p / q of an object of the class "Rational" (0 for q = 0); false when it is none. */
    bool readRationalFrameRate (Object& object, double& rate)
    {
        // The handle is fetched on each call and not kept in a static, because the meta-class goes
        // away with the library and a restarted model has a new one. A kept pointer would dangle
        // after the first shutdown.
        auto* rationalClass = RationalClass::getInstance();
        auto* cls = object.getClass();

        // The two null tests come first because the last one calls through cls and passes
        // rationalClass on. A null handle means that "Rational" is not registered at the moment,
        // so no object can count as one. On this path, as on the next failure, rate is left as the
        // caller set it, so it must not be read after a false result.
        if (rationalClass == nullptr || cls == nullptr || ! cls->inheritsFrom (rationalClass))
            return false;

        // The numerator and denominator are found by their variable names, so renaming "p" or "q"
        // in the class "Rational" would still compile but make every read fail here.
        auto* p = dynamic_cast<Integer*> (object.findVariable ("p"));
        auto* q = dynamic_cast<Integer*> (object.findVariable ("q"));

        // One test covers two cases: a dynamic_cast of a null pointer gives null, so a variable
        // that was not found and one that is not an Integer both end here.
        if (p == nullptr || q == nullptr)
            return false;

        // Both values are cast before dividing, as an integer division would drop the fraction: p
        // = 30000 and q = 1001 give about 29.97, where integers would give 29. The zero test has
        // to precede the division, which would otherwise yield an infinity, or NaN for 0 / 0. The
        // sign is kept, so p = -25 and q = 1 give -25.0.
        rate = q->getValue() == 0 ? 0.0 : (double) p->getValue() / (double) q->getValue();
        // True means that a rational was read, not that the rate is usable: p = 25 and q = 0 also
        // arrive here, with a rate of 0. A caller that divides by the rate has to test for 0
        // itself.
        return true;
    }

    // Makes the software version object for NetworkServerInformation through the meta-class, so
    // the concrete type is known only in this file. Nothing here keeps the pointer or deletes the
    // object: it passes straight to the caller.
    Object* makeSoftwareVersionOfServerInformation()
    {
        auto* cls = SoftwareVersionClass::getInstance();
        // Null is a normal result, given while "SoftwareVersion" is not registered, so whoever
        // calls through the hook has to be ready for it.
        return cls != nullptr ? cls->createInstance() : nullptr;
    }
}

// ZekLibrary builds this library after Core, Atomic, Pointer and Container and before Network. The
// software version maker is thus already in place when the Network library is constructed.
ZekStandardLibrary::ZekStandardLibrary()
{
    // This comes first so that RationalClass::getInstance() and
    // SoftwareVersionClass::getInstance() are set by the time either hook can be called. The
    // table's order matters as well: a new entry belongs after the entries it relies on. For
    // example, the class "DynamicVariable" is registered before the generator of that name, and on
    // removal the generator goes first.
    addRegistrations (registrations);
    // From here on Seconds can get a rate from a "Rational" object without naming that class
    // itself.
    Seconds::frameRateReader.install (&readRationalFrameRate);
    NetworkServerInformation::softwareVersionMaker.install (&makeSoftwareVersionOfServerInformation);
}

// Runs the constructor's three steps backwards. ZekLibrary removes "Network" before "Standard", so
// the Network library is taken down while the hooks and classes of this one are still there.
ZekStandardLibrary::~ZekStandardLibrary()
{
    // The hook is given the same function as at installation, so each install in the constructor
    // needs its matching remove here. A new hook should be added to both places, in mirrored
    // order.
    NetworkServerInformation::softwareVersionMaker.remove (&makeSoftwareVersionOfServerInformation);
    Seconds::frameRateReader.remove (&readRationalFrameRate);
    // The classes go last, once neither hook leads to a function that looks them up. With the
    // order turned round, a call through a hook in between would find a null handle and get false
    // or a null object. Removal starts with "GroupTask", the table's last entry, and ends with
    // "State".
    removeRegistrations (registrations);
}

} // namespace zek
