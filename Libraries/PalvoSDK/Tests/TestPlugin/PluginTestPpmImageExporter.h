#pragma once

// The test plug-in's image encoder: binary PPM ("P6", 8-bit RGB, lines top-down), the plainest
// format that ImageMagick reads, so that tests check what the SDK's exporters write with a reader of
// their own. Header-only, as the plug-in's other codecs.

#include "PalvoSDK/File/ImageFileExporter.h"
#include "PalvoSDK/Type/FrameDownloader.h"

namespace palvotestplugin
{

/** Writes a colour buffer that the SDK turns into a picture (8-bit grey, rgb, bgr, rgba, bgra, rgbx,
    bgrx) as a PPM image; alpha is left out, the colours kept straight. */
class PluginTestPpmImageExporter : public palvo::ImageFileExporter
{
public:
    bool write (graphics::Color2dBuffer& pixels, juce::OutputStream& stream, juce::String& error) override
    {
        const auto image = palvo::colourBufferToImage (pixels);

        if (! image.isValid())
        {
            error = "PPM cannot encode " + pixels.getPixelFormat().toString() + " pixels";
            return false;
        }

        const int width = image.getWidth(), height = image.getHeight();
        const juce::String header ("P6\n" + juce::String (width) + " " + juce::String (height) + "\n255\n");
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
        juce::HeapBlock<juce::uint8> line ((size_t) width * 3);

        if (! stream.write (header.toRawUTF8(), header.getNumBytesAsUTF8()))
            return false;

        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                const auto colour = data.getPixelColour (x, y);
                line[x * 3] = colour.getRed();
                line[x * 3 + 1] = colour.getGreen();
                line[x * 3 + 2] = colour.getBlue();
            }

            if (! stream.write (line.get(), (size_t) width * 3))
                return false;
        }

        return true;
    }
};

class PluginTestPpmImageExporterClass : public zek::CppClassOf<PluginTestPpmImageExporter, PluginTestPpmImageExporterClass>
{
public:
    PluginTestPpmImageExporterClass()
        : CppClassOf ({ "ImageFileExporter", false, { { "fileExtension", "\".ppm\"" } }, {} }) {}
};

} // namespace palvotestplugin
