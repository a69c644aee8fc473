/*
 * Registers the pipeline's classes with the class system and installs two functions through which
 * the engine can query a pipeline without knowing its type. Both functions take plain objects,
 * cast them and answer false or null when the cast fails. The device query goes from the device to
 * its bound output, from there to the output's source, and from the source to the object that is
 * rendered. Construction and destruction mirror each other, so whatever is added to the table or
 * installed as a service must also be taken out again.
 */
#include "PalvoSDK/Project/Pipeline/PalvoSDKProjectPipelineLibrary.h"

#include "PalvoSDK/Project/Pipeline/Channel.h"
#include "PalvoSDK/Project/Pipeline/Channel3d.h"
#include "PalvoSDK/Project/Pipeline/Channel3dSelection.h"
#include "PalvoSDK/Project/Pipeline/ChannelData.h"
#include "PalvoSDK/Project/Pipeline/ContentArea.h"
#include "PalvoSDK/Project/Pipeline/ContentAreaSelection.h"
#include "PalvoSDK/Project/Pipeline/ContentAreaTargetFragmentModifier.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/Mapping.h"
#include "PalvoSDK/Project/Pipeline/ModifierStackChannel.h"
#include "PalvoSDK/Project/Pipeline/MouseCrossVideoPostProcessor.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/Project/Pipeline/PipelineSourceWeakPointer.h"
#include "PalvoSDK/Project/Pipeline/PixelizedTexture.h"
#include "PalvoSDK/Project/Pipeline/ProcessorCompo.h"
#include "PalvoSDK/Project/Pipeline/RenderedVideoPostProcessor.h"
#include "PalvoSDK/Project/Pipeline/VideoOutput.h"
#include "PalvoSDK/Project/Pipeline/VideoPostProcessor.h"
#include "PalvoSDK/Project/Pipeline/VideoRasterizerInfo.h"
#include "PalvoSDK/ProjectServices.h"

namespace palvo
{

namespace
{
    /** In registration order, each base of the module before the classes that derive from it;
        removal walks it backwards. */
    const zek::LibraryRegistration pipelineRegistrations[] =
    {
        zek::registerClass<VideoRasterizerInfoClass>              ("VideoRasterizerInfo"),
        zek::registerClass<VideoPostProcessorClass>               ("VideoPostProcessor"),
        zek::registerClass<RenderedVideoPostProcessorClass>       ("RenderedVideoPostProcessor"),
        zek::registerClass<MouseCrossVideoPostProcessorClass>     ("MouseCrossVideoPostProcessor"),
        zek::registerClass<MappingClass>                          ("Mapping"),
        zek::registerClass<ContentAreaTargetFragmentModifierClass> ("ContentAreaTargetFragmentModifier"),
        zek::registerClass<ContentAreaClass>                      ("ContentArea"),
        zek::registerClass<ContentMapVideoRasterizerClass>        ("ContentMapVideoRasterizer"),
        zek::registerClass<ContentMapClass>                       ("ContentMap"),
        zek::registerClass<ProcessorCompoClass>                   ("ProcessorCompo"),
        zek::registerClass<PixelizedTextureClass>                 ("PixelizedTexture"),
        zek::registerClass<PipelineSourceWeakPointerClass>        ("PipelineSourceWeakPointer"),
        zek::registerClass<VideoOutputClass>                      ("VideoOutput"),
        zek::registerClass<PipelineParametersClass>               ("PipelineParameters"),
        zek::registerClass<ChannelClass>                          ("Channel"),
        zek::registerClass<Channel3dClass>                        ("Channel3d"),
        zek::registerClass<ModifierStackChannelClass>             ("ModifierStackChannel"),
        zek::registerClass<ChannelDataClass>                      ("ChannelData"),
        zek::registerClass<PipelineClass>                         ("Pipeline"),
        zek::registerClass<PipelineNodeTypeClass>                 ("PipelineNodeType"),
        zek::registerClass<ContentAreaSelectionClass>             ("ContentAreaSelection"),
        zek::registerClass<Channel3dSelectionClass>               ("Channel3dSelection"),
    };

    //==============================================================================
    // What the engine asks of a project's pipeline.

    bool collectVideoRasterizers (zek::Object& object, juce::Array<zek::Object*>& rasterizers)
    {
        // The service passes a plain object, so the type is settled here at run time.
        auto* pipeline = dynamic_cast<Pipeline*> (&object);

        // False means that the object is no pipeline, and the array is left as it came.
        if (pipeline == nullptr)
            return false;

        pipeline->collectVideoRasterizers (rasterizers);
        // True even when the pipeline added nothing: the answer tells whether the object was a
        // pipeline, not whether rasterizers were found.
        return true;
    }

    /** The node an output shows, as the engine's pipeline renderer takes it: a content map or a
        processor compo stands for its rasterizer. */
    zek::Object* getShownNode (Element& source)
    {
        // The pointer returned is to a member of the map, so it is valid only as long as the map
        // lives and must not be deleted.
        if (auto* map = dynamic_cast<ContentMap*> (&source))
            return &map->rasterizer;

        if (auto* compo = dynamic_cast<ProcessorCompo*> (&source))
            return &compo->rasterizer;

        // An element of another kind stands for itself.
        return &source;
    }

    /** What the active output bound to device shows; null when no output is bound, the output is not
        active or it shows nothing. */
    zek::Object* findVideoRasterizerOfDevice (zek::Object& object, zek::Object& deviceObject)
    {
        // Both casts may fail; the condition below then leaves output null without asking for the
        // device.
        auto* pipeline = dynamic_cast<Pipeline*> (&object);
        auto* device = dynamic_cast<Device*> (&deviceObject);
        auto* output = pipeline != nullptr && device != nullptr ? pipeline->findVideoOutputForDevice (*device) : nullptr;

        // The lookup ignores activation, so an inactive output that matches the device first ends
        // the search with null, even if a later active one is bound to the same device.
        if (output == nullptr || output->activation.getValue() != zek::ActivationState::active)
            return nullptr;

        // An active output may still have no source, which also answers null.
        auto* source = output->source.get();
        return source != nullptr ? getShownNode (*source) : nullptr;
    }
}

PalvoSDKProjectPipelineLibrary::PalvoSDKProjectPipelineLibrary()
{
    // The classes come first, so that the services are reachable only once the types they work
    // with are registered.
    addRegistrations (pipelineRegistrations);
    projectservices::collectVideoRasterizers.install (&collectVideoRasterizers);
    projectservices::findVideoRasterizerOfDevice.install (&findVideoRasterizerOfDevice);
}

PalvoSDKProjectPipelineLibrary::~PalvoSDKProjectPipelineLibrary()
{
    // Taken out in reverse: the services go before the classes, so no query arrives through them
    // while the classes are being removed.
    projectservices::findVideoRasterizerOfDevice.remove (&findVideoRasterizerOfDevice);
    projectservices::collectVideoRasterizers.remove (&collectVideoRasterizers);
    removeRegistrations (pipelineRegistrations);
}

std::unique_ptr<zek::Library> createPalvoSDKProjectPipelineLibrary()
{
    // The caller owns the library; destroying it undoes the registrations.
    return std::make_unique<PalvoSDKProjectPipelineLibrary>();
}

} // namespace palvo
