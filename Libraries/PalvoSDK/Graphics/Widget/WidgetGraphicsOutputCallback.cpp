/*
 * Draws one owned widget tree into a graphics output. isActive() tells whether there is a visible
 * root. render() then works in a fixed order: make the renderer if there is none, initialize the
 * root, update it with the current frame, draw it.
 */
#include "PalvoSDK/Graphics/Widget/WidgetGraphicsOutputCallback.h"

#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

WidgetGraphicsOutputCallback::WidgetGraphicsOutputCallback()
{
    widget.setParent (this);
}

WidgetGraphicsOutputCallback::~WidgetGraphicsOutputCallback()
{
    // The body runs before the members are destroyed, so the renderer goes while the widget tree
    // still exists.
    renderer.reset();
}

PALVO_DEFINE_STATIC_CLASS (WidgetGraphicsOutputCallback)

bool WidgetGraphicsOutputCallback::isActive() const
{
    auto* root = widget.get();
    return root != nullptr && root->visible.getValue();
}

void WidgetGraphicsOutputCallback::render (graphics::GraphicsContext& context, graphics::GraphicsOutput&)
{
    auto* root = widget.get();

    if (root == nullptr)
        return;

    // The context matters at the first render alone; later calls reuse the renderer made from it.
    if (renderer == nullptr)
        renderer = ConcreteGraphicsRenderer::create (context, false);

    if (! root->isInitialized())
        root->initialize();

    // Outside an engine's tree there is no current frame to pass on: the tree is drawn as it is.
    if (auto* engine = findEngine (*this))
        if (auto* frame = dynamic_cast<FrameInformation*> (engine->findVariable ("currentFrame")))
            root->update (*frame);

    root->render (*renderer);
}

WidgetGraphicsOutputCallbackClass::WidgetGraphicsOutputCallbackClass()
    : CppClassOf ({ "GraphicsOutputCallback", false, {},
                    { ZEK_VARIABLE (WidgetGraphicsOutputCallback, widget, "OwnedPointer(GraphicsWidget)", false) } })
{
}

} // namespace palvo
