#pragma once

#include "Graphics/Type/GraphicsContextConfiguration.h"
#include "PalvoSDK/Engine/Configuration/EngineEnumerations.h"
#include "PalvoSDK/Engine/Configuration/ProcessAffinityMask.h"
#include "PalvoSDK/Engine/Configuration/RenderingClockAdvancedParameters.h"
#include "PalvoSDK/Type/MediaEnumerations.h"
#include "PalvoSDK/Type/VideoTimeBase.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Container/ObjectOption.h"

namespace palvo
{

//==============================================================================
/**
    The general section of an engine configuration (its variable `general`). Variables, in order:
    profile, wasProfiling (hidden), outputStatus (EngineOutputStatus, "disabled"), onAir,
    disableAeroOnStartup, graphicsContextConfiguration, requestedFrameRate (VideoTimeBase, 50/1: the
    engine's time base), enableAutomaticPreviews (true), automaticPreviewsWhenOnAir,
    currentCanvasUnit, currentUniverseUnit, disableEdidManagement (true, "visible" false yet shown),
    flushStrategy (FlushStrategy, "none"), renderingClockAdvancedParameters, enableProcessLauncher
    and customProcessAffinityMask (Option(ProcessAffinityMask), disabled, 0).
    Going on air from the user interface suspends profiling (wasProfiling keeps whether it ran) and
    coming off air resumes it; turning profile on or off by hand makes wasProfiling follow.
    Older configurations stored the server settings here: "runServer", "disablePerServerLoading" and
    "networkAddress" (as address) go to the enclosing configuration's network section;
    "visualizedFrameRefreshRate" and "nameInNetwork" are read and dropped.
    Changed by the user interface and by mirroring, read by the rendering thread; one thread at a time.
*/
class EngineGeneralConfiguration : public zek::Object
{
public:
    EngineGeneralConfiguration();
    ~EngineGeneralConfiguration() override;

    zek::Boolean profile;
    zek::Boolean wasProfiling;
    EngineOutputStatus outputStatus;
    zek::Boolean onAir;
    zek::Boolean disableAeroOnStartup;
    graphics::GraphicsContextConfiguration graphicsContextConfiguration;
    VideoTimeBase requestedFrameRate;
    zek::Boolean enableAutomaticPreviews;
    zek::Boolean automaticPreviewsWhenOnAir;
    CanvasUnit currentCanvasUnit;
    UniverseUnit currentUniverseUnit;
    zek::Boolean disableEdidManagement;
    FlushStrategy flushStrategy;
    RenderingClockAdvancedParameters renderingClockAdvancedParameters;
    zek::Boolean enableProcessLauncher;
    zek::Option<ProcessAffinityMask> customProcessAffinityMask;


    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    /** Whether the desktop-composition switch applies to this system: Windows older than 8 only. */
    static bool isAeroSwitchOffered (juce::SystemStats::OperatingSystemType system);

    /** The registered meta-class, null while the library is not built. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "EngineGeneralConfiguration" (base "Object"). */
class EngineGeneralConfigurationClass : public zek::CppClassOf<EngineGeneralConfiguration, EngineGeneralConfigurationClass>
{
public:
    EngineGeneralConfigurationClass();
};

} // namespace palvo
