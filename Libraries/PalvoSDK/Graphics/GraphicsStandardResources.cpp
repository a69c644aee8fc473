#include "PalvoSDK/Graphics/GraphicsStandardResources.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/State.h"

#include "Common.pglsl.h"
#include "Random.pglsl.h"

namespace palvo
{

GraphicsStandardResources::GraphicsStandardResources() = default;

GraphicsStandardResources::~GraphicsStandardResources()
{
    // Releasing needs the context current, which only the owner can arrange: it must have done so.
    jassert (boundContext == nullptr);
}

bool GraphicsStandardResources::initialize (graphics::GraphicsContext& context)
{
    boundContext = &context;
    return true;
}

void GraphicsStandardResources::release (graphics::GraphicsContext& context)
{
    if (boundContext == &context)
        boundContext = nullptr;
}

PALVO_DEFINE_STATIC_CLASS (GraphicsStandardResources)

GraphicsStandardResourcesClass::GraphicsStandardResourcesClass()
    : CppClassOf ({ "Object", true, {} })
{
}

void GraphicsStandardResourcesClass::declareAttributes (zek::ExecutionContext& context)
{
    CppClassOf::declareAttributes (context);
    declareAttribute ("shaderIncludeCommon", zek::makeState (juce::String (CommonPglslSource)));
    declareAttribute ("shaderIncludeCommonOrigin", zek::makeState (juce::String (CommonPglslOrigin)));
    declareAttribute ("shaderIncludeRandom", zek::makeState (juce::String (RandomPglslSource)));
    declareAttribute ("shaderIncludeRandomOrigin", zek::makeState (juce::String (RandomPglslOrigin)));
}

} // namespace palvo
