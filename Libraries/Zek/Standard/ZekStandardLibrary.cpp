#include "Zek/Standard/ZekStandardLibrary.h"

#include "Zek/Container/SelectionAccessor.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/StateObject.h"
#include "Zek/Standard/StandardEnumerations.h"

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
     // registerClass<MemorySizeClass>                          ("MemorySize"),
     // registerClass<BoundedMemorySizeClass>                   ("BoundedMemorySize"),
     // registerClass<RationalClass>                            ("Rational"),
     // registerClass<SeedClass>                                ("Seed"),
     // registerClass<ColorClass>                               ("Color"),
     // registerClass<ColorWithAlphaClass>                      ("ColorWithAlpha"),
     // registerClass<ColorShiftClass>                          ("ColorShift"),
     // registerClass<GammaCorrectionClass>                     ("GammaCorrection"),
     // registerClass<PixelPointClass>                          ("PixelPoint"),
     // registerClass<PixelSizeClass>                           ("PixelSize"),
     // registerClass<PixelRectangleClass>                      ("PixelRectangle"),
        registerClass<JustificationClass>                       ("Justification"),
        registerClass<FrameSidesLinkClass>                      ("FrameSidesLink"),
     // registerClass<TimeClass>                                ("Time"),
     // registerClass<ProgressionStatisticsClass>               ("ProgressionStatistics"),
     // registerClass<NativeFileClass>                          ("NativeFile"),
     // registerClass<NativeDirectoryClass>                     ("NativeDirectory"),
     // registerClass<NativeDirectoryVectorClass>               ("NativeDirectoryVector"),
        registerClass<BufferComponentTypeClass>                 ("BufferComponentType"),
     // registerClass<BufferLayoutClass>                        ("BufferLayout"),
     // registerClass<BufferClass>                              ("Buffer"),
     // registerClass<ResizableBufferClass>                     ("ResizableBuffer"),
     // registerClass<MemoryBufferClass>                        ("MemoryBuffer"),
     // registerClass<UInt8BufferClass>                         ("UInt8Buffer"),
     // registerClass<Int32BufferClass>                         ("Int32Buffer"),
     // registerClass<UInt32BufferClass>                        ("UInt32Buffer"),
     // registerClass<Float32BufferClass>                       ("Float32Buffer"),
     // registerClass<Float64BufferClass>                       ("Float64Buffer"),
     // registerClass<BufferWithLayoutClass>                    ("BufferWithLayout"),
     // registerClass<BufferArrayClass>                         ("BufferArray"),
        registerClass<SuccessStateClass>                        ("SuccessState"),
     // registerClass<SuccessStatusClass>                       ("SuccessStatus"),
     // registerClass<IssueClass>                               ("Issue"),
     // registerClass<LeafIssueClass>                           ("LeafIssue"),
     // registerClass<GroupIssueClass>                          ("GroupIssue"),
        registerClass<ActivationStateClass>                     ("ActivationState"),
        registerClass<OrientationClass>                         ("Orientation"),
     // registerClass<SoftwareVersionClass>                     ("SoftwareVersion"),
        registerClass<HierarchicalSelectionStatusClass>         ("HierarchicalSelectionStatus"),
     // registerClass<HierarchicalSelectionClass>               ("HierarchicalSelection"),
     // registerGenerator<HierarchicalSelectionClassGenerator>  ("HierarchicalSelection"),
     // registerClass<ExtentedProcessorStatsClass>              ("ExtentedProcessorStats"),
        registerClass<OperatingSystemTypeClass>                 ("OperatingSystemType"),
     // registerClass<ProcessorCapabilitiesClass>               ("ProcessorCapabilities"),
     // registerClass<SystemStatsClass>                         ("SystemStats"),
     // registerClass<ExecutionContextClass>                    ("ExecutionContext"),
     // registerClass<ToStringExecutionContextClass>            ("ToStringExecutionContext"),
     // registerClass<ToSuccessStatusExecutionContextClass>     ("ToSuccessStatusExecutionContext"),
     // registerClass<MessageClass>                             ("Message"),
     // registerClass<MessageProcessorClass>                    ("MessageProcessor"),
     // registerClass<StoreMessageProcessorClass>               ("StoreMessageProcessor"),
     // registerClass<RemoteCallResultMessageClass>             ("RemoteCallResultMessage"),
     // registerClass<RemoteCallClass>                          ("RemoteCall"),
     // registerClass<MirroringRequestRemoteCallClass>          ("MirroringRequestRemoteCall"),
     // registerClass<DiffObjectSpaceMessageClass>              ("DiffObjectSpaceMessage"),
     // registerClass<MirroringMessageClass>                    ("MirroringMessage"),
     // registerClass<ClearObjectSpaceMessageClass>             ("ClearObjectSpaceMessage"),
     // registerClass<TransactionClass>                         ("Transaction"),
     // registerClass<DummyTransactionClass>                    ("DummyTransaction"),
     // registerClass<CompositeTransactionClass>                ("CompositeTransaction"),
     // registerClass<MirroredTransactionClass>                 ("MirroredTransaction"),
     // registerClass<CreateObjectMirroredTransactionClass>     ("CreateObjectMirroredTransaction"),
     // registerClass<UpdateObjectMirroredTransactionClass>     ("UpdateObjectMirroredTransaction"),
     // registerClass<DestroyObjectMirroredTransactionClass>    ("DestroyObjectMirroredTransaction"),
     // registerClass<HistoryClass>                             ("History"),
     // registerClass<ServiceClass>                             ("Service"),
     // registerClass<ProgramClass>                             ("Program"),
     // registerClass<DynamicVariableSignatureClass>            ("DynamicVariableSignature"),
     // registerClass<DynamicVariableClass>                     ("DynamicVariable"),
     // registerGenerator<DynamicVariableClassGenerator>        ("DynamicVariable"),
     // registerClass<DynamicVariableVectorClass>               ("DynamicVariableVector"),
     // registerClass<PropertyClass>                            ("Property"),
     // registerClass<MemoryBlockDescriptionClass>              ("MemoryBlockDescription"),
     // registerClass<AttributedStringClass>                    ("AttributedString"),
     // registerClass<PresetClass>                              ("Preset"),
     // registerClass<DefaultPresetClass>                       ("DefaultPreset"),
     // registerClass<ObjectPresetsClass>                       ("ObjectPresets"),
     // registerClass<PresetSelectorClass>                      ("PresetSelector"),
        registerClass<TaskStateClass>                           ("TaskState"),
     // registerClass<TaskClass>                                ("Task"),
     // registerClass<GroupTaskClass>                           ("GroupTask"),
    };
}

ZekStandardLibrary::ZekStandardLibrary()
{
    addRegistrations (registrations);
}

ZekStandardLibrary::~ZekStandardLibrary()
{
    removeRegistrations (registrations);
}

} // namespace zek
