#include "PalvoSDK/Graphics/Texture/Texture.h"

#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/StaticClass.h"

#include "DecoratorTexture.pglsl.h"
#include "LeafTexture.pglsl.h"
#include "Texture.pglsl.h"

#include <limits>

namespace palvo
{

namespace
{
    /** How deep one cost walk may go. A chain this deep could never be compiled into one program,
        so past it the walk answers "too costly" instead of exhausting the stack. */
    constexpr int maxLookupCostDepth = 1024;
    thread_local int lookupCostDepth = 0;

    /** Marks a texture as being walked for the duration of one cost computation. */
    struct LookupCostWalkScope
    {
        explicit LookupCostWalkScope (bool& flagToSet) : flag (flagToSet)   { flag = true; ++lookupCostDepth; }
        ~LookupCostWalkScope()                                              { flag = false; --lookupCostDepth; }

        bool& flag;
    };
}

Texture::Texture()
{
    helperStates.emplace_back();
}

Texture::~Texture() = default;

//==============================================================================
void Texture::prepareLookupData()
{
    if (lookupDataPrepared)
        return;

    auto* cls = getClass();
    auto* textureClass = Texture::getStaticClass();
    const auto numVariables = getNumVariables();

    for (int i = 0; i < numVariables; ++i)
    {
        auto* pointer = zek::objectCast<zek::ObjectWeakPointer, zek::ObjectWeakPointerClass> (getVariable (i));

        if (pointer == nullptr || textureClass == nullptr)
            continue;

        auto* targetClass = pointer->getTargetClass();

        if (targetClass == nullptr || ! targetClass->inheritsFrom (textureClass))
            continue;

        const auto numLookups = cls->getIntegerAttribute (getVariableDeclarationAt (i), "numLookups", 1);
        lookupInputs.push_back ({ pointer, (int) juce::jlimit<juce::int64> (0, std::numeric_limits<int>::max(), numLookups) });
    }

    baseLookupCost = cls != nullptr ? cls->getRealAttribute ("baseLookupCost", 1.0) : 1.0;
    lookupDataPrepared = true;
}

double Texture::computeLookupCost()
{
    // A texture already on this walk is reached again through a loop of pointers (a document can
    // make one): it adds nothing, and the walk does not go round the loop again.
    if (walkingLookupCost)
        return 0.0;

    if (lookupCostDepth >= maxLookupCostDepth)
        return std::numeric_limits<double>::infinity();

    prepareLookupData();

    LookupCostWalkScope scope (walkingLookupCost);
    auto cost = baseLookupCost;

    for (auto& input : lookupInputs)
        if (input.numLookups > 0)
            if (auto* target = dynamic_cast<Texture*> (input.pointer->get()))
                cost += input.numLookups * target->computeLookupCost();

    return cost;
}

//==============================================================================
void Texture::pushHelperState()
{
    if (helperStates.empty())
        helperStates.emplace_back();
    else
        helperStates.push_back (helperStates.back());
}

void Texture::popHelperState()
{
    // A pop without its push is the caller's mistake; the base state stays so that the texture
    // keeps recording under a state whatever the caller does next.
    jassert (helperStates.size() > 1);

    if (helperStates.size() > 1)
        helperStates.pop_back();
}

void Texture::setCamera (const glm::mat4& projection, const glm::mat4& view, Camera*)
{
    auto& state = helperStates.back();
    state.projection = projection;
    state.view = view;
}

void Texture::enterCamera()
{
    pushHelperState();
    helperStates.back().insideCamera = true;
}

void Texture::leaveCamera()
{
    popHelperState();
}

void Texture::pushModelMatrix (const glm::mat4& matrix)
{
    pushHelperState();
    auto& state = helperStates.back();
    state.model = state.model * matrix;
}

void Texture::popModelMatrix()
{
    popHelperState();
}

void Texture::pushWindowMatrix (const glm::mat4& matrix)
{
    pushHelperState();
    auto& state = helperStates.back();
    state.window = state.window * matrix;
}

void Texture::popWindowMatrix()
{
    popHelperState();
}

void Texture::addHelper (Element& element)
{
    if (areHelpersRecordedOnThisThread())
        helpers.add (HelperRecord (element, helperStates.back()));
}

void Texture::addHelpersOf (HelpersHost* other)
{
    if (other == nullptr || other == this || ! areHelpersRecordedOnThisThread())
        return;

    helpers.appendFrom (other->getHelpers());
}

void Texture::clearHelpers()
{
    helpers.clear();
}

//==============================================================================
LeafTexture::LeafTexture()
{
    resolution.setParent (this);
}

LeafTexture::~LeafTexture() = default;

DecoratorTexture::DecoratorTexture()
{
    texture.setParent (this);
}

DecoratorTexture::~DecoratorTexture() = default;

void DecoratorTexture::setTexture (Texture* input, ImportHelpers importHelpers)
{
    clearHelpers();
    texture.set (input, true);

    if (input != nullptr && importHelpers == ImportHelpers::yes)
        addHelpersOf (input);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (Texture)
PALVO_DEFINE_STATIC_CLASS (LeafTexture)
PALVO_DEFINE_STATIC_CLASS (DecoratorTexture)

TextureClass::TextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (Texture), { "Object", true, { { "creatableInteractively", "false" } }, {} })
{
}

LeafTextureClass::LeafTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (LeafTexture),
                     { "Texture", true, {}, { ZEK_VARIABLE (LeafTexture, resolution, "PixelSize", false) } })
{
}

DecoratorTextureClass::DecoratorTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (DecoratorTexture),
                     { "Texture", true, {}, { ZEK_VARIABLE (DecoratorTexture, texture, "WeakPointer(Texture)", false) } })
{
}

} // namespace palvo
