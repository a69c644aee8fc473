#pragma once

#include "PalvoSDK/Engine/Device/DeviceSelector.h"
#include "PalvoSDK/Type/VideoTimeBase.h"
#include "Zek/Atomic/Boolean.h"

namespace palvo
{

//==============================================================================
/**
    The rarely changed settings of the engine's frame clock, held by the general section. Variables,
    in order: frameTimeMesurementAfterSwap, updateAfterRender, useImperfectClock (Booleans, false),
    externalClockSource (DeviceSelector, no device: a change below it restarts the engine's frame
    timing) and externalClockTimeBase (VideoTimeBase, 0/1, read-only). One thread at a time.
*/
class RenderingClockAdvancedParameters : public zek::Object
{
public:
    RenderingClockAdvancedParameters();
    ~RenderingClockAdvancedParameters() override;

    zek::Boolean frameTimeMesurementAfterSwap;
    zek::Boolean updateAfterRender;
    zek::Boolean useImperfectClock;
    DeviceSelector externalClockSource;
    VideoTimeBase externalClockTimeBase;

    /** The registered meta-class, null while the library is not built. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "RenderingClockAdvancedParameters" (base "Object"). */
class RenderingClockAdvancedParametersClass : public zek::CppClassOf<RenderingClockAdvancedParameters,
                                                                     RenderingClockAdvancedParametersClass>
{
public:
    RenderingClockAdvancedParametersClass();
};

} // namespace palvo
