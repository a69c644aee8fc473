#pragma once

#include "PalvoSDK/Project/Pipeline/RenderedVideoPostProcessor.h"

namespace palvo
{

class ProcessorCompo;

//==============================================================================
/** Draws the picture with a one-pixel green frame through the centres of the border pixels and,
    at the pointer position that the owning processor compo's `mousePosition` holds, green lines
    through the pointer's pixel on each axis where the pointer lies inside the picture and a cyan
    mark at that pixel's centre when it lies inside on both. Outside a processor compo it draws the
    picture alone. Rendering thread. */
class MouseCrossVideoPostProcessor : public RenderedVideoPostProcessor
{
public:
    MouseCrossVideoPostProcessor();
    ~MouseCrossVideoPostProcessor() override;

    /** The pass drawn in unit coordinates of the picture, as `mousePosition` measures, at the pixel
        size of rasterizer's canvas. */
    void render (GraphicsRenderer& renderer, VideoRasterizer& rasterizer, Texture* texture) override;
    /** The element's count plus the changes of the owning compo's `mousePosition`: every pointer
        move is a change of the post-processor. */
    juce::int64 computeChangeCount() override;

    /** The processor compo this post-processor draws for (its nearest ancestor that is one), or null. */
    ProcessorCompo* findOwningCompo() const;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "MouseCrossVideoPostProcessor": base "RenderedVideoPostProcessor". */
class MouseCrossVideoPostProcessorClass : public zek::CppClassOf<MouseCrossVideoPostProcessor, MouseCrossVideoPostProcessorClass>
{ public: MouseCrossVideoPostProcessorClass(); };

} // namespace palvo
