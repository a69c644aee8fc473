#pragma once

#include "Graphics/Type/GammaValue.h"
#include "PalvoSDK/Project/Pipeline/Channel3dSelection.h"
#include "PalvoSDK/Project/Stage/StageRenderingMode.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Standard/HierarchicalSelection.h"

namespace palvo
{

//==============================================================================
/**
    The settings of one drawing of a stage: its `renderingMode` (simulation when new), whether
    video projectors and LED screens light it, the 3D channels drawn before the stage in preview,
    the illuminance that a projector's full white gives, and the brightness and gamma stored with
    the options. Older documents' "additionalContent" and "simulationMode" are dropped. The maximum
    illuminance and brightness are editable outside preview only, the displayed channels in preview
    only. Plain values, made for each drawing. Rendering thread, except editing.
*/
class StageRenderingOptions : public zek::Object
{
public:
    StageRenderingOptions();
    ~StageRenderingOptions() override;

    StageRenderingMode renderingMode;
    zek::Boolean videoProjectorLights;
    zek::Boolean ledLights;
    /** The 3D channels of the pipeline chosen for preview. */
    Channel3dSelection displayedChannels;
    zek::Illuminance maxIllumination;
    zek::Brightness maxBrightness;
    graphics::GammaValue defaultGammaValue;

    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "StageRenderingOptions": base "Object"; renderingMode (StageRenderingMode),
    videoProjectorLights and ledLights (Boolean, true), displayedChannels (Channel3dSelection),
    maxIllumination (Illuminance, 500), maxBrightness (Brightness, 5000), defaultGammaValue
    (GammaValue, 2.2). */
class StageRenderingOptionsClass : public zek::CppClassOf<StageRenderingOptions, StageRenderingOptionsClass>
{ public: StageRenderingOptionsClass(); };

} // namespace palvo
