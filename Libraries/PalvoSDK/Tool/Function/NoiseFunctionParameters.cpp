/*
 * Builds the settings element shared by the noise functions and describes it to the class system.
 * The defaults are written twice, as values in the constructor and as text in the meta-class's
 * variable table, so a change to one needs the same change in the other. The meta-class also
 * carries the shader source as an attribute.
 */
#include "PalvoSDK/Tool/Function/NoiseFunctionParameters.h"

#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Animation/StandalonePlayableCueTransport.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/State.h"

#include "NoiseFunctionParameters.pglsl.h"

namespace palvo
{

namespace
{
    const char* const noiseFunctionParametersOrigin = "Libraries/PalvoSDK/Tool/Function/NoiseFunctionParameters";
}

// seed and absolute are not listed, so they start with whatever their own types give them.
NoiseFunctionParameters::NoiseFunctionParameters()
    : scale (zek::PositiveRealClass::getInstance(), 0.1, 0.1), offset (glm::vec2 (0.5f, 0.5f)),
      transport (std::make_unique<StandalonePlayableCueTransport>()), fractalize (1.0), octaves (1), frequencyMultiplier (0.5)
{
    // The transport sits behind a pointer, so it is passed with get(); a variable added to the
    // class must join this list too, or it stays without a parent.
    for (auto* variable : std::initializer_list<zek::Object*> { &seed, &scale, &offset, transport.get(), &fractalize, &octaves,
                                                                &frequencyMultiplier, &absolute })
        variable->setParent (this);

    // An object built by code holds what the meta-class's declared defaults give one made by name.
    scale.linked.setValue (true, zek::Notify::no);
    // Matches "{length=+oo}" in the variable table.
    transport->length.setValue (CueTransport::unbounded, zek::Notify::no);
}

// Defined here because the header only forward-declares the transport's class, and unique_ptr
// needs the complete type to delete it.
NoiseFunctionParameters::~NoiseFunctionParameters() = default;

PALVO_DEFINE_STATIC_CLASS (NoiseFunctionParameters)

//==============================================================================
NoiseFunctionParametersClass::NoiseFunctionParametersClass()
    : CppClassOf ({ "Element", false, {},
                    { ZEK_VARIABLE (NoiseFunctionParameters, seed, "Seed", false),
                      ZEK_VARIABLE (NoiseFunctionParameters, scale, "Size2d(PositiveReal)", false,
                                    { { "default", "{width=0.1, height=0.1, linked=true}" } }),
                      ZEK_VARIABLE (NoiseFunctionParameters, offset, "Canvas2dPosition", false, { { "default", "{x=0.5, y=0.5}" } }),
                      { "StandalonePlayableCueTransport", "transport",
                        [] (zek::Object& o) -> zek::Object* { return static_cast<NoiseFunctionParameters&> (o).transport.get(); }, false,
                        { { "default", "{length=+oo}" }, { "excludeFromPresets", "true" } } },
                      ZEK_VARIABLE (NoiseFunctionParameters, fractalize, "Percentage", false, { { "default", "1." }, { "advanced", "true" } }),
                      ZEK_VARIABLE (NoiseFunctionParameters, octaves, "StrictlyPositiveInteger", false),
                      ZEK_VARIABLE (NoiseFunctionParameters, frequencyMultiplier, "Percentage", false,
                                    { { "default", "0.5" }, { "advanced", "true" } }),
                      ZEK_VARIABLE (NoiseFunctionParameters, absolute, "Boolean", false) } })
{
}

void NoiseFunctionParametersClass::declareAttributes (zek::ExecutionContext& context)
{
    CppClassOf::declareAttributes (context);
    // The text comes from the included NoiseFunctionParameters.pglsl.h.
    declareAttribute ("shaderSourceCode", zek::makeState (juce::String (NoiseFunctionParametersPglslSource)));
    declareAttribute ("shaderSourceCodeOrigin", zek::makeState (juce::String (noiseFunctionParametersOrigin)));
}

} // namespace palvo
