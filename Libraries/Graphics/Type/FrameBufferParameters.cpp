/*
 * Holds the size, sampling and mipmap settings of a frame buffer together with an owned, ordered
 * list of attachments. Attachments are added from explicit settings or derived from a PixelFormat,
 * and the second way ends in one of the first two add methods. Edits inside an attachment travel
 * up through the vector to variableChanged, which raises this object's change count. The two depth
 * queries inspect the dynamic type of the list's elements.
 */
#include "Graphics/Type/FrameBufferParameters.h"

#include "Graphics/Type/ColorRenderTargetParameters.h"
#include "Graphics/Type/DepthRenderTargetParameters.h"
#include "Graphics/Type/PixelFormat.h"
#include "Zek/Standard/BufferLayout.h"

namespace graphics
{

// The 1 is one sample per pixel, the same value the meta-class declares as the default of
// multiSampling.
FrameBufferParameters::FrameBufferParameters() : FrameBufferParameters (1920, 1080, 1, false) {}

FrameBufferParameters::FrameBufferParameters (juce::int32 initialWidth, juce::int32 initialHeight,
                                              juce::int32 initialMultiSampling, bool initialEnableMipMapping)
    : Object (FrameBufferParametersClass::getInstance()),
      width (initialWidth),
      height (initialHeight),
      multiSampling (initialMultiSampling),
      enableMipMapping (initialEnableMipMapping),
      generateMipmaps (true)
{
    // Parenting the members, renderTargets included, makes this object the one above them in the
    // parent chain.
    for (auto* variable : std::initializer_list<zek::Object*> { &width, &height, &multiSampling, &enableMipMapping,
                                                               &generateMipmaps, &renderTargets })
        variable->setParent (this);

    // Without this flag the vector would not pass on its elements' changes, and variableChanged
    // could not count them.
    renderTargets.setFlag (zek::Object::propagateChildrenChanges);
}

ColorRenderTargetParameters* FrameBufferParameters::addColorRenderTarget (juce::int64 targetType, juce::int64 components,
                                                                         juce::int64 pixelType, bool premultipliedAlpha,
                                                                         bool bottomToTop, juce::int64 face)
{
    // Ownership goes to renderTargets with the append; the returned pointer is for further setup
    // and must not be deleted by the caller.
    auto* target = new ColorRenderTargetParameters (targetType, components, pixelType, premultipliedAlpha, bottomToTop, face);
    renderTargets.append (target, true);
    return target;
}

DepthRenderTargetParameters* FrameBufferParameters::addDepthRenderTarget (juce::int64 targetType, juce::int64 depthPixelType,
                                                                         bool bottomToTop, juce::int64 face)
{
    auto* target = new DepthRenderTargetParameters (targetType, depthPixelType, bottomToTop, face);
    renderTargets.append (target, true);
    return target;
}

// Reads the colour space, component type, component count and two flags of the format.
// Sub-sampling and compression are not looked at, so formats that differ in those alone give the
// same render target.
RenderTargetParameters* FrameBufferParameters::addRenderTarget (juce::int64 targetType, const PixelFormat& format,
                                                                juce::int64 face)
{
    using Component = zek::BufferComponentType;
    const auto componentType = format.componentType.getValue();
    const bool bottomToTop = format.hasFlag (PixelFormat::bottomUp);

    // Tested before the component count, which would otherwise choose a colour layout for a depth
    // format.
    if (format.colorSpace.getValue() == PixelColorSpace::depth)
    {
        // Kept for int24 and for a component type that none of the tests below matches.
        auto depthType = (juce::int64) DepthPixelType::clamped24Bits;

        if (componentType == Component::int16)          depthType = DepthPixelType::clamped16Bits;
        else if (componentType == Component::int32)     depthType = DepthPixelType::clamped32Bits;
        else if (componentType == Component::float32)   depthType = DepthPixelType::hdr32Bits;

        return addDepthRenderTarget (targetType, depthType, bottomToTop, face);
    }

    // Kept for four components, and for a count outside 1 to 3.
    auto components = (juce::int64) PixelComponents::colorWithAlpha;

    switch (format.getNumComponents())
    {
        case 1:  components = PixelComponents::grayscale; break;
        case 2:  components = PixelComponents::grayscaleWithAlpha; break;
        case 3:  components = PixelComponents::color; break;
        default: break;
    }

    // Kept for component types that match no test below, so a format with int24 components becomes
    // an 8-bit colour target.
    auto pixelType = (juce::int64) PixelType::clamped8Bits;

    // Signed and unsigned 16-bit integers both become clamped16Bits, so converting back with
    // toPixelFormat gives int16 for either. Every packed type likewise becomes clamped10Bits and
    // comes back as int2_10_10_10.
    if (componentType == Component::int16 || componentType == Component::uint16)  pixelType = PixelType::clamped16Bits;
    else if (zek::isPackedComponentType (componentType))                           pixelType = PixelType::clamped10Bits;
    else if (componentType == Component::float16)                                  pixelType = PixelType::hdr16Bits;
    else if (componentType == Component::float32)                                  pixelType = PixelType::hdr32Bits;

    return addColorRenderTarget (targetType, components, pixelType, format.hasFlag (PixelFormat::premultipliedAlpha),
                                 bottomToTop, face);
}

void FrameBufferParameters::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Counts a change that began in an element of the vector, such as a new pixel type on an
    // attachment. A report about the vector itself is left out here, as are those of the other
    // variables.
    if (&variable == &renderTargets && &changedObject != &renderTargets)
        setNumChanges (getNumChanges() + 1);
}

bool FrameBufferParameters::hasDepthRenderTarget() const
{
    // Stops at the first depth target; an empty list gives false.
    for (auto* element : renderTargets.getElements())
        if (dynamic_cast<DepthRenderTargetParameters*> (element) != nullptr)
            return true;

    return false;
}

bool FrameBufferParameters::isDepthOnly() const
{
    // The count is checked first, so element 0 is not requested from an empty list. A colour
    // target plus a depth target gives false here but true from hasDepthRenderTarget.
    return renderTargets.getNumElements() == 1
            && dynamic_cast<DepthRenderTargetParameters*> (renderTargets.getElement (0)) != nullptr;
}

// The declared size and sampling defaults repeat those of the default constructor; change them in
// both places.
FrameBufferParametersClass::FrameBufferParametersClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (FrameBufferParameters, width, "PositiveInteger", false, { { "default", "1920" } }),
                      ZEK_VARIABLE (FrameBufferParameters, height, "PositiveInteger", false, { { "default", "1080" } }),
                      ZEK_VARIABLE (FrameBufferParameters, multiSampling, "MultiSamplingQuality", false, { { "default", "1" } }),
                      ZEK_VARIABLE (FrameBufferParameters, enableMipMapping, "Boolean", false),
                      ZEK_VARIABLE (FrameBufferParameters, generateMipmaps, "Boolean", false),
                      ZEK_VARIABLE (FrameBufferParameters, renderTargets, "OwnedVector(RenderTargetParameters)", false) } })
{
}

} // namespace graphics
