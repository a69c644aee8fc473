#include "PalvoSDK/Graphics/GraphicsStandardResources.h"

#include "PalvoSDK/Graphics/BlendingMode.h"
#include "PalvoSDK/Graphics/BlendingModeTechnique.h"
#include "PalvoSDK/Graphics/Geometry/Transform2dVertexModifier.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/State.h"

#include "Common.pglsl.h"
#include "CreateReferential.pglsl.h"
#include "HSL.pglsl.h"
#include "MatrixUtilities.pglsl.h"
#include "NoiseCommon.pglsl.h"
#include "PBRUtilities.pglsl.h"
#include "QuaternionUtilities.pglsl.h"
#include "Random.pglsl.h"
#include "SdfUtilities.pglsl.h"

namespace palvo
{

GraphicsStandardResources::GraphicsStandardResources()
    : transform2dVertexModifier (std::make_unique<Transform2dVertexModifier>())
{
    transform2dVertexModifier->setParent (this);
}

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
    if (boundContext != &context)
        return;

    releaseGraphicsResources (context);
    boundContext = nullptr;
}

void GraphicsStandardResources::releaseGraphicsResources (graphics::GraphicsContext& context)
{
    for (auto& technique : blendingModeTechniques)
        if (technique != nullptr)
            technique->releaseContextObjects (context);

    blendingModeTechniques.clear();
}

BlendingModeTechnique* GraphicsStandardResources::getBlendingModeTechnique (int mode)
{
    // The renderer's blending stack never yields a mode without technique; should one come anyway,
    // it gets none (and draws nothing) rather than an entry at a negative or unbounded index.
    if (getBlendingModeTechniqueClassName (mode) == nullptr)
        return nullptr;

    if ((int) blendingModeTechniques.size() <= mode)
        blendingModeTechniques.resize ((size_t) mode + 1);

    auto& entry = blendingModeTechniques[(size_t) mode];

    if (entry == nullptr)
    {
        entry = createBlendingModeTechnique (mode);

        if (entry != nullptr)
            entry->setParent (this);
    }

    return entry.get();
}

std::unique_ptr<BlendingModeTechnique> GraphicsStandardResources::createBlendingModeTechnique (int mode)
{
    auto* className = getBlendingModeTechniqueClassName (mode);
    auto* cls = className != nullptr ? zek::findClass (className) : nullptr;

    if (cls == nullptr)
        return {};

    std::unique_ptr<zek::Object> created (cls->createObject());
    auto* technique = dynamic_cast<BlendingModeTechnique*> (created.get());

    if (technique == nullptr)
        return {};

    created.release();
    return std::unique_ptr<BlendingModeTechnique> (technique);
}

PALVO_DEFINE_STATIC_CLASS (GraphicsStandardResources)

GraphicsStandardResourcesClass::GraphicsStandardResourcesClass()
    : CppClassOf ({ "Object", true, {} })
{
}

void GraphicsStandardResourcesClass::declareAttributes (zek::ExecutionContext& context)
{
    CppClassOf::declareAttributes (context);

    // Each include as "shaderInclude" + its name, with its origin beside it; the shader engine makes
    // every such attribute a source named after it ("Common.pglsl"...). "Common.pglsl" comes first.
    struct Include { const char* name; const char* source; const char* origin; };
    const Include includes[] =
    {
        { "Common", CommonPglslSource, CommonPglslOrigin },
        { "Random", RandomPglslSource, RandomPglslOrigin },
        { "NoiseCommon", NoiseCommonPglslSource, NoiseCommonPglslOrigin },
        { "HSL", HSLPglslSource, HSLPglslOrigin },
        { "CreateReferential", CreateReferentialPglslSource, CreateReferentialPglslOrigin },
        { "MatrixUtilities", MatrixUtilitiesPglslSource, MatrixUtilitiesPglslOrigin },
        { "QuaternionUtilities", QuaternionUtilitiesPglslSource, QuaternionUtilitiesPglslOrigin },
        { "PBRUtilities", PBRUtilitiesPglslSource, PBRUtilitiesPglslOrigin },
        { "SdfUtilities", SdfUtilitiesPglslSource, SdfUtilitiesPglslOrigin },
    };

    for (auto& include : includes)
    {
        const auto attribute = "shaderInclude" + juce::String (include.name);
        declareAttribute (attribute, zek::makeState (juce::String (include.source)));
        declareAttribute (attribute + "Origin", zek::makeState (juce::String (include.origin)));
    }
}

} // namespace palvo
