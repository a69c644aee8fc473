/*
 * Holds one current result and tag per thread, which a stack object replaces for its lifetime.
 */
#include "PalvoSDK/Layer/Texture/TextureGenerationScope.h"

namespace palvo
{

namespace
{
    struct CurrentGeneration
    {
        TextureGenerationResult result;
        juce::int64 tag = -1;
    };

    CurrentGeneration& getCurrent() noexcept
    {
        thread_local CurrentGeneration current;
        return current;
    }
}

// The initialisers save the old pair before the body overwrites it; nested scopes must therefore
// end in reverse order.
TextureGenerationScope::TextureGenerationScope (const TextureGenerationResult& result, juce::int64 tag)
    : previousResult (getCurrent().result), previousTag (getCurrent().tag)
{
    getCurrent().result = result;
    getCurrent().tag = tag;
}

TextureGenerationScope::~TextureGenerationScope()
{
    getCurrent().result = previousResult;
    getCurrent().tag = previousTag;
}

const TextureGenerationResult& TextureGenerationScope::getCurrentResult() noexcept
{
    // Refers to the thread's slot itself, so its content changes when a scope opens or ends.
    return getCurrent().result;
}

juce::int64 TextureGenerationScope::getCurrentTag() noexcept
{
    return getCurrent().tag;
}

} // namespace palvo
