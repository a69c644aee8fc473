/*
 * Turns a pixel format into one decoder at construction, then re-points that decoder's samplers at
 * uploaded textures on each bind. The constructor goes from format to class name, from name to
 * object, and sizes `uploads` after the decoder's own sampler list, so that one index stands for
 * the same frame buffer, upload and sampler throughout. Without a decoder both lists stay empty
 * and bind() answers null before touching them.
 */
#include "PalvoSDK/Graphics/PixelDecoder/DecoderTextureSet.h"

#include "Graphics/Buffer/Color2dBuffer.h"
#include "Graphics/Context/GraphicsContext.h"
#include "Graphics/OpenGL/ColorGLPixelBuffers.h"

namespace palvo
{

namespace
{
    using graphics::PixelColorSpace;
    using graphics::PixelFormat;
    using graphics::PixelSubSampling;

    // The names must match, letter for letter, the ones chooseDecoderClass() returns; an unknown
    // name gives null, which the constructor and bind() both test for. A new decoder class needs a
    // line here and a case there.
    std::unique_ptr<DecoderTexture> createDecoder (const juce::String& name)
    {
        if (name == "Planar3dToTexture")            return std::make_unique<Planar3dToTexture>();
        if (name == "Planar4dToTexture")            return std::make_unique<Planar4dToTexture>();
        if (name == "MuxedYUYV422ToTexture")        return std::make_unique<MuxedYUYV422ToTexture>();
        if (name == "MuxedUYVY422ToTexture")        return std::make_unique<MuxedUYVY422ToTexture>();
        if (name == "MuxedUYVY422RGBAToTexture")    return std::make_unique<MuxedUYVY422RGBAToTexture>();
        if (name == "YCoCgToTexture")               return std::make_unique<YCoCgToTexture>();
        if (name == "ApplyColorMatrix")             return std::make_unique<ApplyColorMatrix>();
        return {};
    }
}

const char* DecoderTextureSet::chooseDecoderClass (const PixelFormat& format)
{
    // The planar flag is tested first and hides the subsampling: a planar format of 3 components
    // marked yuv420 gets "Planar3dToTexture", not the "ApplyColorMatrix" of the switch below.
    if (format.hasFlag (PixelFormat::planar))
    {
        switch (format.getNumComponents())
        {
            case 3:     return "Planar3dToTexture";
            case 4:     return "Planar4dToTexture";
            default:    return "ApplyColorMatrix";
        }
    }

    switch (format.subSampling.getValue())
    {
        case PixelSubSampling::yuyv422:        return "MuxedYUYV422ToTexture";
        case PixelSubSampling::uyvy422:        return "MuxedUYVY422ToTexture";
        case PixelSubSampling::uyvy422rgba:    return "MuxedUYVY422RGBAToTexture";
        case PixelSubSampling::yuv420:         return "ApplyColorMatrix";
        default:                               break;
    }

    // The colour space counts only once neither the planar flag nor the subsampling has decided: a
    // yCoCg format stored as yuyv422 has already left with "MuxedYUYV422ToTexture".
    return format.colorSpace.getValue() == PixelColorSpace::yCoCg ? "YCoCgToTexture" : "ApplyColorMatrix";
}

DecoderTextureSet::DecoderTextureSet (graphics::GraphicsContext* graphicsContext, const PixelFormat& format,
                                      int frameWidth, int frameHeight)
    : context (graphicsContext), width (frameWidth), height (frameHeight)
{
    pixelFormat.setValues (format, zek::Notify::no);
    decoder = createDecoder (chooseDecoderClass (format));

    if (decoder == nullptr)
        return;

    // Only the decoder's resolution is clamped: a width of -5 gives it 0, while getWidth() still
    // answers -5.
    decoder->resolution.width.setValue (juce::jmax (0, width), zek::Notify::no);
    decoder->resolution.height.setValue (juce::jmax (0, height), zek::Notify::no);
    decoder->colorSpaceTransformation.setMatrix (format.getColorSpaceMatrix());
    decoder->pixelFormat.setValues (format, zek::Notify::no);
    decoder->alphaScaleFactor.setValue (format.getAlphaScale(), zek::Notify::no);
    // The decoders that read a stored alpha read it through the interpreter that suits the format.
    setAlphaInterpreterForPixelFormat (decoder->alphaInterpreter, format);
    // These pointers lead to members of the decoder, so they are valid only while it lives. The
    // uploads start as null entries, which is how bind() knows that a texture has yet to be made.
    samplers = decoder->getSamplerInputs();
    uploads.resize (samplers.size());
}

DecoderTextureSet::~DecoderTextureSet()
{
    // The samplers point at the uploads weakly: the decoder goes first.
    samplers.clear();
    // Done by hand because members are destroyed in reverse order of declaration: `uploads`,
    // declared after `decoder`, would otherwise go first.
    decoder.reset();
    uploads.clear();
}

DecoderTexture* DecoderTextureSet::bind (const std::vector<graphics::Color2dBuffer*>& buffers, std::optional<double> gammaOverride)
{
    if (decoder == nullptr)
        return nullptr;

    if (gammaOverride.has_value())
    {
        decoder->ignoreGamma.setValue (false, zek::Notify::yes);
        decoder->frameGamma.setValue (*gammaOverride, zek::Notify::yes);
    }
    else
    {
        // `frameGamma` keeps its last value here: after a bind with 1.8, one without an override
        // leaves 1.8 in place but ignored.
        decoder->ignoreGamma.setValue (true, zek::Notify::yes);
    }

    // With 4 buffers and 3 samplers this is 3, and the fourth buffer is not read. Samplers past
    // the count are not touched.
    const auto count = juce::jmin (buffers.size(), samplers.size());

    for (size_t i = 0; i < count; ++i)
    {
        auto* buffer = buffers[i];
        graphics::Pixel2dBuffer* pixels = nullptr;

        if (buffer != nullptr && context != nullptr)
        {
            if (uploads[i] == nullptr)
                uploads[i] = context->createPixel2dBuffer ({ buffer }, 0);
            else
                context->updatePixel2dBuffer (*uploads[i], { buffer });

            pixels = uploads[i].get();
        }

        // Also reached with null pixels, which empties the input rather than leaving the previous
        // frame's texture in it. The upload itself stays in `uploads` for a later bind to update.
        samplers[i]->pixelBuffer.set (pixels, true);
    }

    return decoder.get();
}

} // namespace palvo
