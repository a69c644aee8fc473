#pragma once

#include "PalvoSDK/Graphics/GeometryBasedHitTestable.h"
#include "PalvoSDK/Layer/Geometry/Placed3dLayer.h"
#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"
#include "Zek/Pointer/ObjectSharedPointer.h"
#include "Zek/Atomic/Real.h"

namespace palvo
{

//==============================================================================
/** What a null layer shows of itself in the 3D views: `none` (0), `sphere` (1, a new value) or
    `sphereAndText` (2, the sphere with the layer's name beside it). Stored by name: never rename. */
class NullLayerDisplay : public zek::Enumeration
{
public:
    enum : int
    {
        none = 0, sphere, sphereAndText,
        numDisplays
    };

    explicit NullLayerDisplay (juce::int64 initialValue = sphere);

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    A placed 3D layer that draws no content: a place in a scene that other elements hang from and
    follow (an empty node of an imported scene). During the layer walk it only records itself with
    the renderer's helpers, inside the camera, so that the views find and pick it; in the helper pass
    it draws a grey, half-transparent sphere of its `radius` (the helper mesh of its class, scaled by
    100 per metre) at its placement's origin and, with `sphereAndText`, its name beside it in its
    colour label (white for a black label). Hit tests use the mesh at scale 10 whatever `radius` and
    `display` are. The label's text generator lives from preload to unload. Rendering thread.
*/
class NullLayer : public Placed3dLayer,
                  public GeometryBasedHitTestable
{
public:
    NullLayer();
    ~NullLayer() override;

    NullLayerDisplay display;
    zek::PositiveMeters radius;

    /** The text size of the helper label, in pixels. */
    static constexpr int labelTextSize = 20;

    /** Makes the helper label (a text texture generator of the layer's engine), releasing any
        previous one, then the layer's preload. */
    bool preload() override;
    /** Releases the helper label. */
    void unload() override;
    /** Draws nothing: records the layer with the renderer's helpers inside the camera. */
    void render (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter) override;
    /** The sphere and, with `sphereAndText`, the label (see the class), whether the layer is selected
        or not. Before preload there is no label: the sphere is drawn alone. */
    void renderBuiltinHelpers (GraphicsRenderer& renderer, bool enabled) override;
    /** The helper mesh of the class from the current standard resources, under the placement's matrix
        × diag (10, 10, 10, 1). */
    Geometry* getGeometry (glm::mat4& placement) override;

    /** The scale of the helper mesh: 100 per metre of `radius`. */
    float getHelperScale() const                    { return (float) (radius.getValue() * 100.0); }
    /** The helper label's text generator, or null outside preload and unload. */
    zek::Object* getHelperLabel() const noexcept    { return helperLabel.get(); }

    static zek::Class* getStaticClass() noexcept;

private:
    zek::ObjectSharedPointer helperLabel;

    glm::mat4 getPlacementMatrix();
};

//==============================================================================
/** The meta-class "NullLayerDisplay": none, sphere, sphereAndText, without friendly names. */
class NullLayerDisplayClass : public zek::EnumerationClassOf<NullLayerDisplay, NullLayerDisplayClass>
{ public: NullLayerDisplayClass(); };

/** The meta-class "NullLayer": base "Placed3dLayer", mainValue "placement"; display
    (NullLayerDisplay, "sphere"), radius (PositiveMeters, 0.1). */
class NullLayerClass : public zek::CppClassOf<NullLayer, NullLayerClass>
{ public: NullLayerClass(); };

} // namespace palvo
