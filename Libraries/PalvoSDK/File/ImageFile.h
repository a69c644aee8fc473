#pragma once

#include "Graphics/Type/PixelFormat.h"
#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/File/File.h"
#include "Zek/Standard/PixelSize.h"

#include <memory>

namespace graphics
{
class Color2dBuffer;
class ColorGLPixel2dBuffer;
class GraphicsContext;
}

namespace palvo
{

//==============================================================================
/**
    A data file whose content is an image (a `graphics::Color2dBuffer`). Loading also learns its
    `codec`, `resolution` and `pixelFormat` (read-only, kept in the folder cache) and, on a thread
    whose engine has a current graphics context (the rendering service), uploads the image as
    `texture`; elsewhere the image stays in memory only and loading still succeeds. Data tree's
    thread.
*/
class ImageFile : public DataFile
{
public:
    ImageFile();
    explicit ImageFile (const juce::File& path);
    ~ImageFile() override;

    zek::StringObject codec;
    zek::PixelSize resolution;
    graphics::PixelFormat pixelFormat;

    /** The texture uploaded from the content, or empty (no engine or no graphics context). */
    std::shared_ptr<graphics::ColorGLPixel2dBuffer> texture;

    /** The image, or null when the file is not loaded. */
    graphics::Color2dBuffer* getImage() const;

    /** DataFile's, then codec, resolution and pixelFormat. */
    void declareCachedVariables (zek::VariableDependenciesDeclarator& declarator) override;
    /** codec, width, height and pixel format. */
    void bindMediaProperties (MediaProperties& record) override;
    /** DataFile's text, "Codec: ", "Resolution: " and one line per row of the pixel format's report. */
    juce::AttributedString getInformation() override;
    /** DataFile's load, then the image's codec, resolution and pixel format, and the texture when a
        graphics context is current: false with "The resolution is empty, palvo probably can't read
        the file." for an image without width or height, "Could not upload texture to GPU" when the
        context gives no texture. */
    bool load (zek::SuccessStatus& status) override;
    /** Gives the texture back (to the current graphics context, when there is one), then unloads. */
    void unload() override;
    /** After the usual load, on the rendering service a stored ".png" (exact extension) clears the
        premultiplied-alpha flag of pixelFormat: decoders hand PNG images over straight. */
    bool load (zek::ObjectImporter& importer) override;

    static zek::Class* getStaticClass() noexcept;
};

/** A 2D texture of context made from image (an empty list when null) with flag; empty when the
    context makes none. The context keeps the image as its source: keep it alive as long. */
std::shared_ptr<graphics::ColorGLPixel2dBuffer> uploadColor2dBuffer (graphics::GraphicsContext& context,
                                                                    graphics::Color2dBuffer* image, bool flag);

/** The meta-class "ImageFile": base "DataFile", fileContent Color2dBuffer; codec, resolution,
    pixelFormat (read-only). */
class ImageFileClass : public zek::CppClassOf<ImageFile, ImageFileClass>
{ public: ImageFileClass(); };

} // namespace palvo
