/*
 * Loads an image file in stages: DataFile reads the content, then the codec, size and pixel format
 * are copied out of the image, and last a texture is made if an engine and a current graphics
 * context exist. A failure after the first stage unloads the file again before the error is set,
 * so a failed load leaves neither content nor texture behind. The texture depends on the image in
 * memory, hence it is released before the content wherever both go.
 */
#include "PalvoSDK/File/ImageFile.h"

#include "Graphics/Buffer/Color2dBuffer.h"
#include "Graphics/Context/GraphicsContext.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Standard/Property.h"

namespace palvo
{

namespace
{
    juce::Font imageFileLabelFont()     { return juce::Font (12.0f, juce::Font::bold); }
    juce::Font imageFileValueFont()     { return juce::Font (12.0f, juce::Font::plain); }
}

ImageFile::ImageFile()
{
    codec.setParent (this);
    resolution.setParent (this);
    pixelFormat.setParent (this);
}

ImageFile::ImageFile (const juce::File& path) : DataFile (path)
{
    codec.setParent (this);
    resolution.setParent (this);
    pixelFormat.setParent (this);
}

ImageFile::~ImageFile()
{
    // The texture reads the image it was made from: it goes first.
    texture.reset();
}

graphics::Color2dBuffer* ImageFile::getImage() const
{
    // The cast gives null both when there is no content and when the content is of another type;
    // load relies on this to reject the latter.
    return dynamic_cast<graphics::Color2dBuffer*> (getContent());
}

void ImageFile::declareCachedVariables (zek::VariableDependenciesDeclarator& declarator)
{
    DataFile::declareCachedVariables (declarator);
    declarator.declareDependency (codec);
    declarator.declareDependency (resolution);
    declarator.declareDependency (pixelFormat);
}

void ImageFile::bindMediaProperties (MediaProperties& record)
{
    // The record receives pointers to this file's own variables, so what is written through it
    // lands here directly, and it must not be used after the file is gone.
    record.codec = &codec;
    record.width = &resolution.width;
    record.height = &resolution.height;
    record.pixelFormat = &pixelFormat;
}

juce::AttributedString ImageFile::getInformation()
{
    auto text = DataFile::getInformation();
    text.append ("Codec: ", imageFileLabelFont());
    text.append ((codec.get().isEmpty() ? juce::String ("N/A") : codec.get()) + "\n", imageFileValueFont());
    text.append ("Resolution: ", imageFileLabelFont());

    // One zero side is enough for "N/A"; 640 by 480 reads "640x480".
    if (resolution.width.getValue() != 0 && resolution.height.getValue() != 0)
        text.append (resolution.width.toString() + "x" + resolution.height.toString() + "\n", imageFileValueFont());
    else
        text.append ("N/A\n", imageFileValueFont());

    // The pixel format describes itself as rows of name and value, so a property it gains shows up
    // here without a change.
    zek::OwnedVector<zek::Property> rows;
    pixelFormat.addProperties (rows);

    for (int i = 0; i < rows.getNumElements(); ++i)
        if (auto* row = rows.getTypedElement (i))
        {
            text.append (row->name.get() + ": ", imageFileLabelFont());
            text.append (row->value.get(), imageFileValueFont());
            text.append ("\n", juce::Font());
        }

    return text;
}

bool ImageFile::load (zek::SuccessStatus& status)
{
    if (! DataFile::load (status))
        return false;

    auto* image = getImage();

    if (image == nullptr)
    {
        // A format that claims images made something else: nothing of it can be shown.
        unload();
        status.setError ("The resolution is empty, palvo probably can't read the file.");
        return false;
    }

    // Copied before the size check, so these variables keep the values of a rejected empty image,
    // 0 for a missing side included.
    codec.set (image->codec.get());
    resolution.width.setValue (image->getWidth());
    resolution.height.setValue (image->getHeight());

    if (image->getWidth() == 0 || image->getHeight() == 0)
    {
        // Left loaded, the empty image would count as opened: the next user would take it as is.
        unload();
        status.setError ("The resolution is empty, palvo probably can't read the file.");
        return false;
    }

    // Skipped when the image hands back this very object, where copying would be onto itself.
    if (&image->getPixelFormat() != &pixelFormat)
        pixelFormat.setValues (image->getPixelFormat(), zek::Notify::yes);

    // Without an engine or a current context the load still succeeds and texture stays empty; only
    // a failed upload is an error.
    if (findEngine (*this) != nullptr)
        if (auto* context = getCurrentGraphicsContext())
        {
            texture = uploadColor2dBuffer (*context, image, true);

            if (texture == nullptr)
            {
                unload();
                status.setError ("Could not upload texture to GPU");
                return false;
            }
        }

    return true;
}

void ImageFile::unload()
{
    // Released through the shared reference: where a graphics context is current the context
    // deletes the texture at once, elsewhere its own clean-up does at its next frame.
    texture.reset();
    DataFile::unload();
}

bool ImageFile::load (zek::ObjectImporter& importer)
{
    if (! DataFile::load (importer))
        return false;

    // Tested after the base load, so the flag is seen as that load left it. The comparison is
    // case-sensitive: "PNG" does not match.
    if (isRunningInRenderingService() && getExtension() == "png"
         && pixelFormat.hasFlag (graphics::PixelFormat::premultipliedAlpha))
        pixelFormat.setFlag (graphics::PixelFormat::premultipliedAlpha, false);

    return true;
}

std::shared_ptr<graphics::ColorGLPixel2dBuffer> uploadColor2dBuffer (graphics::GraphicsContext& context,
                                                                    graphics::Color2dBuffer* image, bool flag)
{
    graphics::Color2dBufferSources sources;

    // A null image leaves the list empty instead of putting a null source in it.
    if (image != nullptr)
        sources.push_back (image);

    return context.createPixel2dBuffer (sources, flag ? 1 : 0);
}

PALVO_DEFINE_STATIC_CLASS (ImageFile)

ImageFileClass::ImageFileClass()
    : CppClassOf ({ "DataFile", false, { { "fileContent", "Color2dBuffer" } },
                    { ZEK_VARIABLE (ImageFile, codec, "String", true),
                      ZEK_VARIABLE (ImageFile, resolution, "PixelSize", true),
                      ZEK_VARIABLE (ImageFile, pixelFormat, "PixelFormat", true) } })
{
}

} // namespace palvo
