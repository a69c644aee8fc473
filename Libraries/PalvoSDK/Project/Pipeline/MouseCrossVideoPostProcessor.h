#pragma once

#include "PalvoSDK/Project/Pipeline/RenderedVideoPostProcessor.h"

namespace palvo
{

//==============================================================================
/** Draws the picture with a one-pixel frame and a crosshair at the pointer position that the
    owning processor compo's `mousePosition` holds. Rendering thread. */
class MouseCrossVideoPostProcessor : public RenderedVideoPostProcessor
{
public:
    MouseCrossVideoPostProcessor();
    ~MouseCrossVideoPostProcessor() override;

    void render (GraphicsRenderer& renderer, VideoRasterizer& rasterizer, Texture* texture) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "MouseCrossVideoPostProcessor": base "RenderedVideoPostProcessor". */
class MouseCrossVideoPostProcessorClass : public zek::CppClassOf<MouseCrossVideoPostProcessor, MouseCrossVideoPostProcessorClass>
{ public: MouseCrossVideoPostProcessorClass(); };

} // namespace palvo
