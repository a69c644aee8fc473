#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace palvo
{

//==============================================================================
/**
    How a stage is drawn: "preview" shows each display with the content it receives, "simulation"
    (a new value of the rendering options) lights the displays with the light of projectors and
    LED screens, and "illumination" shows the light of the projectors alone. Elements are stored by
    name in States: never rename them.
*/
class StageRenderingMode : public zek::Enumeration
{
public:
    enum : int
    {
        preview = 0, simulation, illumination,
        numModes
    };

    explicit StageRenderingMode (juce::int64 initialValue = 0);

    /** The registered meta-class, null outside the Stage library's lifetime. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "StageRenderingMode": its three elements in value order, with empty descriptions. */
class StageRenderingModeClass : public zek::EnumerationClassOf<StageRenderingMode, StageRenderingModeClass>
{ public: StageRenderingModeClass(); };

} // namespace palvo
