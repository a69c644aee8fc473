#pragma once

#include "Graphics/Context/GraphicsContextTypes.h"

namespace graphics
{

class NativeGraphicsContext;

/** Whether two native contexts see the same objects: the same handle, one made to share with the
    other, or both made to share with the same root. Any thread. */
bool sharesObjectsWith (NativeGraphicsContext& context, NativeGraphicsContext& other);

/** Copying level 0 of a 2D texture from one context to another that shares nothing with it needs a
    copy-image extension across contexts, which no driver of this platform offers: always false,
    nothing is copied. */
bool copyTexture2dBetweenContexts (NativeGraphicsContext& source, juce::uint32 sourceTexture,
                                   NativeGraphicsContext& destination, juce::uint32 destinationTexture,
                                   int width, int height);

} // namespace graphics
