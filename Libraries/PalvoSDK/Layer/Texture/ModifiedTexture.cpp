/*
 * Gathers the two textures and the shader source that the modifying kinds share, and corrects the
 * lookup count of the input once the base has listed the inputs.
 */
#include "PalvoSDK/Layer/Texture/ModifiedTexture.h"

#include "PalvoSDK/StaticClass.h"

#include "ModifiedTexture.pglsl.h"

#include <limits>

namespace palvo
{

ModifiedTexture::ModifiedTexture()
{
    inputTexture.setParent (this);
    maskTexture.setParent (this);
}

ModifiedTexture::~ModifiedTexture() = default;

void ModifiedTexture::prepareLookupData()
{
    // Tested before the base call, so inputs that are already prepared are not walked again.
    if (isLookupDataPrepared())
        return;

    Texture::prepareLookupData();

    auto* cls = getClass();
    const auto numLookups = cls != nullptr ? cls->getIntegerAttribute (nullptr, "inputTextureNumLookups", 1) : 1;

    // The attribute is a 64-bit value and numLookups an int: -3 becomes 0, and anything above the
    // int range becomes its maximum.
    for (auto& input : getLookupInputsForUpdate())
        if (input.pointer == &inputTexture)
            input.numLookups = (int) juce::jlimit<juce::int64> (0, std::numeric_limits<int>::max(), numLookups);
}

PALVO_DEFINE_STATIC_CLASS (ModifiedTexture)

ModifiedTextureClass::ModifiedTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (ModifiedTexture),
                     { "Texture", true, {},
                       { ZEK_VARIABLE (ModifiedTexture, inputTexture, "WeakPointer(Texture)", false),
                         ZEK_VARIABLE (ModifiedTexture, maskTexture, "WeakPointer(Texture)", false) } })
{
}

} // namespace palvo
