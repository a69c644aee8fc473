#pragma once

// A texture modifier for the tests of modifier chains, of generators and of renderers.

#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationScope.h"

namespace palvo::layertest
{

/** A modifier of the kind Base (TextureModifier or a kind of it) that puts its own texture, opaque
    green, in place of its input, or fails when told to; it counts its calls and records the tag of
    the generation result published while it ran. */
template <class Base>
class CountingTextureModifier : public Base
{
public:
    CountingTextureModifier()                                       { output.setParent (this); }

    bool modifyTexture (TextureGenerationResult& result) override
    {
        ++calls;
        tagSeen = TextureGenerationScope::getCurrentTag();

        if (fails)
            return false;

        result.texture = &output;
        return true;
    }

    UniformTexture output { 0.0, 1.0, 0.0, 1.0 };
    bool fails = false;
    int calls = 0;
    juce::int64 tagSeen = -1;
};

} // namespace palvo::layertest
