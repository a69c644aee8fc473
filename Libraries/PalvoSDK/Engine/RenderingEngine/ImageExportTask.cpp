/*
 * Checks the two inputs in initialize, then does the whole export in the first call of step.
 * exportElementImage goes through kind check, texture, read-back and saving, and stops at the
 * first stage that fails with a message naming the reason. step turns its result and message into
 * the task's status and ends the task either way.
 */
#include "PalvoSDK/Engine/RenderingEngine/ImageExportTask.h"

#include "Graphics/Buffer/PixelBuffer.h"
#include "PalvoSDK/Engine/RenderingEngine/MakeContentScreenshotsTask.h"
#include "PalvoSDK/File/SaveImageToFile.h"
#include "PalvoSDK/LayerServices.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Type/FrameDownloader.h"
#include "Zek/Core/Accessor.h"

#include <cmath>

namespace palvo
{

ImageExportTask::ImageExportTask()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &element, &outputFile })
        variable->setParent (this);
}

bool ImageExportTask::initialize (juce::String& errorText)
{
    if (element.get() == nullptr)
    {
        errorText = "Element is not specified";
        return false;
    }

    if (outputFile.getFile() == juce::File())
    {
        errorText = "Output file is not specified";
        return false;
    }

    const zek::VolatileTransactionScope scope (relatedFile);
    relatedFile.setFile (outputFile.getFile());
    return true;
}

bool ImageExportTask::step (double& progression, juce::String& text)
{
    juce::String message;
    const auto ok = exportElementImage (element.get(), outputFile.getFile(), message);

    // A true result can still carry a message, so there are three outcomes: false gives an error,
    // true with text gives a warning, and true with no text leaves the status alone.
    if (! ok)
        status.setError (message);
    else if (message.isNotEmpty())
        status.setWarning (message);

    progression = 1.0;
    text = "Done";
    return false;
}

bool ImageExportTask::exportElementImage (Element* source, const juce::File& file, juce::String& message)
{
    // The element may have gone since the task started.
    if (source == nullptr)
    {
        message = "Element is not specified";
        return false;
    }

    if (dynamic_cast<const TextureGenerator*> (source) == nullptr)
    {
        message = "Don't know how to export elements of kind " + source->getClassName();
        return false;
    }

    auto* texture = dynamic_cast<graphics::Pixel2dBuffer*> (layerservices::generateTexture.callOr (nullptr, *source));

    if (texture == nullptr)
    {
        message = "Could not compute texture of " + source->getName();
        return false;
    }

    const auto opaque = layerservices::isOpaqueOutput.callOr (true, *source);
    const auto gamma = layerservices::getRenderingGamma.callOr (2.2, *source);
    double width = 0.0, height = 0.0;
    layerservices::getCanvasSize.callOr (false, *source, width, height);
    // The finite test comes first because NaN passes through a range clamp unpredictably. NaN
    // gives 0, -5 gives 0 and 40000 gives 32768.
    const auto size = [] (double v) { return std::isfinite (v) ? (float) juce::jlimit (0.0, 32768.0, v) : 0.0f; };

    juce::Image image;

    // Without a graphics context the image stays invalid, so the check below reports this case as
    // well.
    if (auto* context = source->getGraphicsContext())
    {
        setImageFromTexture (*context, *texture, gamma, size (width), size (height));
        image = renderTextureToImage (*context, *texture, gamma, size (width), size (height), ! opaque);
    }

    if (! image.isValid())
    {
        message = "Could not rasterize and download texture as a buffer " + source->getName();
        return false;
    }

    // With an empty name insertFileSuffix returns the file unchanged, so the image goes exactly
    // where outputFile says.
    return saveImageToFile (image, MakeContentScreenshotsTask::insertFileSuffix (file, {}), message, 0.75f);
}

PALVO_DEFINE_STATIC_CLASS (ImageExportTask)

ImageExportTaskClass::ImageExportTaskClass()
    : CppClassOf ({ "PalvoTask", false, {},
                    { ZEK_VARIABLE (ImageExportTask, element, "WeakPointer(Element)", false),
                      ZEK_VARIABLE (ImageExportTask, outputFile, "NativeFile", false) } })
{
}

} // namespace palvo
