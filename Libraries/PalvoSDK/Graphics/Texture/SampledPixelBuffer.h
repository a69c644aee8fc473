#pragma once

#include "PalvoSDK/Graphics/Texture/AlphaInterpreter.h"
#include "Zek/Atomic/Boolean.h"

namespace palvo
{

/** Makes a sampling texture's row order and alpha interpreter follow buffer (a 2D, rectangle or
    cube-map pixel buffer): `bottomToTop` takes the format's bottom-first flag and the interpreter
    becomes the one that suits its format, both notified. */
template <typename PixelBuffer>
void followSampledPixelBuffer (zek::Boolean& bottomToTop, zek::ObjectOwnedPointer& alphaInterpreter, const PixelBuffer& buffer)
{
    bottomToTop.setValue (buffer.isBottomToTop(), zek::Notify::yes);
    setAlphaInterpreterForPixelFormat (alphaInterpreter, buffer.getPixelFormat());
}

} // namespace palvo
