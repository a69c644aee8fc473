#include "PalvoSDK/Project/Pipeline/MouseCrossVideoPostProcessor.h"

#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/VideoRasterizer.h"
#include "PalvoSDK/Project/Pipeline/ProcessorCompo.h"
#include "PalvoSDK/StaticClass.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace palvo
{

MouseCrossVideoPostProcessor::MouseCrossVideoPostProcessor() = default;
MouseCrossVideoPostProcessor::~MouseCrossVideoPostProcessor() = default;

ProcessorCompo* MouseCrossVideoPostProcessor::findOwningCompo() const
{
    // The slot holding the post-processor is a variable of the compo, so the compo is an ancestor
    // rather than the parent.
    return dynamic_cast<ProcessorCompo*> (findAncestorOfClass (ProcessorCompo::getStaticClass()));
}

void MouseCrossVideoPostProcessor::render (GraphicsRenderer& renderer, VideoRasterizer& rasterizer, Texture* texture)
{
    renderer.renderTexture (texture, 1.0);

    auto* compo = findOwningCompo();

    if (compo == nullptr)
        return;

    const auto size = rasterizer.getResolution();
    const float w = size.x, h = size.y;

    // A canvas without pixels has no pixel to mark (and no scale to pixels).
    if (! (w > 0.0f && h > 0.0f))
        return;

    const auto mouse = compo->mousePosition.getVector();
    const float cx = std::floor (w * mouse.x) + 0.5f;
    const float cy = std::floor (h * mouse.y) + 0.5f;
    const bool insideX = mouse.x >= 0.0f && mouse.x <= 1.0f;
    const bool insideY = mouse.y >= 0.0f && mouse.y <= 1.0f;

    // Pixel coordinates to the unit coordinates the pass draws in.
    const auto toUnits = glm::scale (glm::mat4 (1.0f), glm::vec3 (1.0f / w, 1.0f / h, 1.0f));

    if (renderer.beginDrawWithColor ({ 0.2f, 1.0f, 0.0f, 1.0f }))
    {
        renderer.pushWindowMatrix (toUnits);

        if (insideX)
            renderer.drawLine ({ cx, 0.0f, 0.0f }, { cx, h, 0.0f });

        if (insideY)
            renderer.drawLine ({ 0.0f, cy, 0.0f }, { w, cy, 0.0f });

        renderer.popWindowMatrix();

        const float l = 0.5f / w, m = 0.5f / h;
        renderer.drawLine ({ l, m, 0.0f }, { 1.0f - l, m, 0.0f });
        renderer.drawLine ({ 1.0f - l, m, 0.0f }, { 1.0f - l, 1.0f - m, 0.0f });
        renderer.drawLine ({ 1.0f - l, 1.0f - m, 0.0f }, { l, 1.0f - m, 0.0f });
        renderer.drawLine ({ l, 1.0f - m, 0.0f }, { l, m, 0.0f });
        renderer.endDraw();
    }

    // The mark is given in pixels like the lines, so it takes the same scale: the pass draws
    // outside any camera, where the model matrices do not apply.
    if (insideX && insideY && renderer.beginDrawWithColor ({ 0.0f, 1.0f, 1.0f, 1.0f }))
    {
        renderer.pushWindowMatrix (toUnits);
        renderer.drawLine ({ cx, cy, 0.0f }, { cx, std::max (0.0f, cy - 0.1f), 0.0f });
        renderer.popWindowMatrix();
        renderer.endDraw();
    }
}

juce::int64 MouseCrossVideoPostProcessor::computeChangeCount()
{
    auto count = RenderedVideoPostProcessor::computeChangeCount();

    if (auto* compo = findOwningCompo())
        count += compo->mousePosition.getNumChanges();

    return count;
}

PALVO_DEFINE_STATIC_CLASS (MouseCrossVideoPostProcessor)

MouseCrossVideoPostProcessorClass::MouseCrossVideoPostProcessorClass() : CppClassOf ({ "RenderedVideoPostProcessor", false }) {}

} // namespace palvo
