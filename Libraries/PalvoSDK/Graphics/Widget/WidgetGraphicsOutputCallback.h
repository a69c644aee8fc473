#pragma once

#include "Graphics/Output/GraphicsOutputCallback.h"
#include "PalvoSDK/Graphics/Widget/GraphicsWidget.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <memory>

namespace palvo
{

//==============================================================================
/**
    The callback that makes a graphics output show one widget tree: on every frame it initializes
    the widget when needed, updates it with its engine's current frame (without an engine, the update
    step is left out) and renders it through a concrete graphics renderer made on the output's context
    at the first render and kept until the callback goes.

    Registered as "WidgetGraphicsOutputCallback", base "GraphicsOutputCallback"; created by name
    without widget, which makes it inactive. Rendering thread.
*/
class WidgetGraphicsOutputCallback : public graphics::GraphicsOutputCallback
{
public:
    WidgetGraphicsOutputCallback();
    /** Releases the renderer before the owned widget goes. */
    ~WidgetGraphicsOutputCallback() override;

    /** Declared "widget" ("OwnedPointer(GraphicsWidget)"): the root of the tree shown. */
    zek::OwnedPointer<GraphicsWidget> widget;

    /** A widget is set and it is visible. */
    bool isActive() const override;
    /** Nothing without widget; else makes the renderer on context when there is none yet,
        initializes the widget, updates it with the engine's current frame (when it lies in an engine)
        and renders it. */
    void render (graphics::GraphicsContext& context, graphics::GraphicsOutput& output) override;

    /** The renderer made at the first render; null before. */
    GraphicsRenderer* getRenderer() const noexcept      { return renderer.get(); }

    /** The registered meta-class, null outside the Widget library's lifetime. */
    static zek::Class* getStaticClass() noexcept;

private:
    std::unique_ptr<GraphicsRenderer> renderer;
};

/** The meta-class "WidgetGraphicsOutputCallback": base "GraphicsOutputCallback", variable "widget". */
class WidgetGraphicsOutputCallbackClass : public zek::CppClassOf<WidgetGraphicsOutputCallback, WidgetGraphicsOutputCallbackClass>
{
public:
    WidgetGraphicsOutputCallbackClass();
};

} // namespace palvo
