#pragma once

#include "PalvoSDK/Layer/Geometry/LightShader.h"
#include "Zek/Container/ObjectSelection.h"

namespace palvo
{

//==============================================================================
/** The selection of light shaders that colour shaders receive as their `lights`: it refers to the
    shaders without owning them. */
class LightShaderSelection : public zek::Selection<LightShader>
{
public:
    juce::String getClassName() const override      { return "LightShaderSelection"; }
    zek::Class* computeClass() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "LightShaderSelection": base "Selection(LightShader)". */
class LightShaderSelectionClass : public zek::CppClassOf<LightShaderSelection, LightShaderSelectionClass>
{ public: LightShaderSelectionClass(); };

} // namespace palvo
