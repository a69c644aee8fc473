/*
 * Sets up the frame clock's advanced settings, links them to their owner and describes them to the
 * class system. It holds values only and applies none of them itself.
 */
#include "PalvoSDK/Engine/Configuration/RenderingClockAdvancedParameters.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (RenderingClockAdvancedParameters)

RenderingClockAdvancedParameters::RenderingClockAdvancedParameters()
    : Object (RenderingClockAdvancedParametersClass::getInstance()),
      externalClockTimeBase (0, 1)
{

    // Listed in declaration order, matching the class description; a new setting has to be added
    // to both.
    for (auto* variable : std::initializer_list<zek::Object*> { &frameTimeMesurementAfterSwap, &updateAfterRender,
                                                               &useImperfectClock, &externalClockSource,
                                                               &externalClockTimeBase })
        variable->setParent (this);
}

RenderingClockAdvancedParameters::~RenderingClockAdvancedParameters() = default;

// The names are the keys under which the settings are described, so the spelling of
// frameTimeMesurementAfterSwap has to stay as it is. Only externalClockTimeBase passes true as its
// last flag, which makes it read-only.
RenderingClockAdvancedParametersClass::RenderingClockAdvancedParametersClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (RenderingClockAdvancedParameters, frameTimeMesurementAfterSwap, "Boolean", false),
                      ZEK_VARIABLE (RenderingClockAdvancedParameters, updateAfterRender, "Boolean", false),
                      ZEK_VARIABLE (RenderingClockAdvancedParameters, useImperfectClock, "Boolean", false),
                      ZEK_VARIABLE (RenderingClockAdvancedParameters, externalClockSource, "DeviceSelector", false),
                      ZEK_VARIABLE (RenderingClockAdvancedParameters, externalClockTimeBase, "VideoTimeBase", true) } })
{
}

} // namespace palvo
