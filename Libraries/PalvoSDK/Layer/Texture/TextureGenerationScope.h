#pragma once

#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"

namespace palvo
{

//==============================================================================
/**
    Publishes a generation result as the current one for whatever draws inside the scope: a texture
    layer while its renderer draws (tagged with the generator's change count), a generator's preload
    (tag 1664), a texture modifier while it modifies. The scope keeps the previous current result and
    tag and puts them back when it ends, also when an exception passes through it; scopes nest.

    The current result belongs to the calling thread: each rendering service sees its own. Outside
    every scope it is the initial record with the tag -1. Built on the stack; not copyable.
*/
class TextureGenerationScope
{
public:
    TextureGenerationScope (const TextureGenerationResult& result, juce::int64 tag);
    ~TextureGenerationScope();

    /** The current result of the calling thread. */
    static const TextureGenerationResult& getCurrentResult() noexcept;
    /** The tag of the current result of the calling thread. */
    static juce::int64 getCurrentTag() noexcept;

    /** The tag of the scope a generator's preload opens. */
    static constexpr juce::int64 preloadTag = 1664;

private:
    TextureGenerationResult previousResult;
    juce::int64 previousTag;

    JUCE_DECLARE_NON_COPYABLE (TextureGenerationScope)
};

} // namespace palvo
