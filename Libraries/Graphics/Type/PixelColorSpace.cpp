/*
 * Registers the names of the pixel colour layouts with the enumeration's meta-class. PixelFormat
 * switches on these values to find component counts, alpha and the conversion matrix, so a new
 * layout needs a case there as well.
 */
#include "Graphics/Type/PixelColorSpace.h"

namespace graphics
{

PixelColorSpace::PixelColorSpace (juce::int64 initialValue)
    : Enumeration (PixelColorSpaceClass::getInstance(), initialValue)
{
}

//==============================================================================
PixelColorSpaceClass::PixelColorSpaceClass()
{
    reserveElements (20);
    addElement ("grayScale", {}, PixelColorSpace::grayScale);
    addElement ("grayScaleAndAlpha", {}, PixelColorSpace::grayScaleAndAlpha);
    addElement ("rgb", {}, PixelColorSpace::rgb);
    addElement ("bgr", {}, PixelColorSpace::bgr);
    addElement ("cmy", {}, PixelColorSpace::cmy);
    addElement ("rgba", {}, PixelColorSpace::rgba);
    addElement ("bgra", {}, PixelColorSpace::bgra);
    // PixelFormat::getColorSpaceMatrix answers a matrix that swaps red and blue for this one.
    addElement ("bgraToRgba", {}, PixelColorSpace::bgraToRgba);
    addElement ("argb", {}, PixelColorSpace::argb);
    // The x layouts take four components per pixel, yet PixelFormat::hasAlpha answers false for
    // them.
    addElement ("rgbx", {}, PixelColorSpace::rgbx);
    addElement ("bgrx", {}, PixelColorSpace::bgrx);
    addElement ("xrgb", {}, PixelColorSpace::xrgb);
    addElement ("yuvItu601", {}, PixelColorSpace::yuvItu601);
    addElement ("yuvItu601FullScale", {}, PixelColorSpace::yuvItu601FullScale);
    addElement ("yuvItu601Scale64", {}, PixelColorSpace::yuvItu601Scale64);
    // Shares the matrix of yuvItu601Scale64; its alpha is scaled separately, through
    // PixelFormat::getAlphaScale.
    addElement ("yuvAItu601Scale64", {}, PixelColorSpace::yuvAItu601Scale64);
    addElement ("yuvItu709", {}, PixelColorSpace::yuvItu709);
    addElement ("yuvItu2020", {}, PixelColorSpace::yuvItu2020);
    addElement ("yCoCg", {}, PixelColorSpace::yCoCg);
    addElement ("depth", {}, PixelColorSpace::depth);
}

} // namespace graphics
