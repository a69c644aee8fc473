#pragma once

#include "PalvoSDK/Graphics/GeometryBasedHitTestable.h"
#include "PalvoSDK/Project/Stage/Locator.h"
#include "Zek/Pointer/ObjectSharedPointer.h"

namespace palvo
{

//==============================================================================
/**
    The system's own locator: a point of the stage, without an identifier, so named like any
    element. Its changes are atomic; no variables of its own. Highlighted, it draws a point at its
    placement's origin in its colour label, the helper mesh of its class (scaled by 10) and its name
    as a text label; it is picked by that mesh. The label's text generator lives from preload to
    unload. Rendering thread, except editing.
*/
class PointLocator : public Locator,
                     public GeometryBasedHitTestable
{
public:
    PointLocator();
    ~PointLocator() override;

    /** The text size of the name label, in pixels. */
    static constexpr int labelTextSize = 16;

    /** None: a point locator is named like any element. */
    LocatorIdentifier* getIdentifier() const override      { return nullptr; }
    double getWeight() const override                       { return 1.0; }
    std::pair<double, double> getExtent() const override    { return { 0.0, 0.0 }; }
    bool areChangesAtomic() const override                  { return true; }

    /** Makes the name label (a text texture generator of the element's engine), releasing any
        previous one. Succeeds. */
    bool preload() override;
    /** Releases the name label. */
    void unload() override;
    /** Only when highlighted, under the placement: the point, the mesh and the name (see the class).
        Before preload the name is not drawn. */
    void renderBuiltinHelpers (GraphicsRenderer& renderer, bool highlighted) override;
    /** The helper mesh of the class from the current standard resources, under the placement's
        matrix × scale (10, 10, 10); null when the resources have none. */
    Geometry* getGeometry (glm::mat4& placement) override;

    /** The name label's text generator, or null outside preload and unload. */
    zek::Object* getTextLabel() const noexcept              { return textLabel.get(); }

    static zek::Class* getStaticClass() noexcept;

private:
    zek::ObjectSharedPointer textLabel;
};

/** The meta-class "PointLocator": base "Locator". */
class PointLocatorClass : public zek::CppClassOf<PointLocator, PointLocatorClass>
{ public: PointLocatorClass(); };

} // namespace palvo
