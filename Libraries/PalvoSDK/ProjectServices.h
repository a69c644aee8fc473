#pragma once

#include "Zek/Core/Hook.h"
#include "Zek/Core/Object.h"

#include <memory>

namespace graphics { class GraphicsContext; }

namespace palvo
{

//==============================================================================
/**
    What the engine and the elements use of the project pipeline's behaviour, lent by the project
    module when it is built (a project's pipeline and master scene are its variables: Project).
    Until then none is installed: no pipeline lists rasterizers and no project has a pipeline
    renderer. Install and remove as zek::Hook says.
*/
namespace projectservices
{
    /** Appends a pipeline's video rasterizers to list; false when pipeline is none. Fallback: false. */
    inline zek::Hook<bool (zek::Object& pipeline, juce::Array<zek::Object*>& list)> collectVideoRasterizers;

    /** The renderer of a project's pipeline (made by the project module). */
    class PipelineRendering
    {
    public:
        virtual ~PipelineRendering() = default;
        /** Renders one frame of the pipeline. */
        virtual void processFrame (juce::int64 frameNumber, bool onAir) = 0;
        /** The texture a rasterizer made this frame, or null. */
        virtual zek::Object* getRasterizerTexture (zek::Object& rasterizer) = 0;
    };

    /** What the active output of a pipeline bound to an output device shows (a video rasterizer or
        a content area, whose texture the pipeline renderer gives), or null. Fallback: null. */
    inline zek::Hook<zek::Object* (zek::Object& pipeline, zek::Object& device)> findVideoRasterizerOfDevice;

    /** A pipeline renderer for project on context, with owner; null when the project has no
        pipeline. Fallback: null. */
    inline zek::Hook<std::unique_ptr<PipelineRendering> (graphics::GraphicsContext& context, zek::Object& owner,
                                                         zek::Object& project)> createPipelineRenderer;
    /** The pipeline renderer a project made for itself, or null while it has none. Fallback: null. */
    inline zek::Hook<PipelineRendering* (zek::Object& project)> getPipelineRenderer;

    /** A loaded 3D placement changed: the stage of its project (when it has a loaded one) adds the
        stage element that owns the placement to its moved elements, once; whether a stage was told.
        Fallback: false (nothing is marked). */
    inline zek::Hook<bool (zek::Object& placement)> placementMoved;
}

} // namespace palvo
