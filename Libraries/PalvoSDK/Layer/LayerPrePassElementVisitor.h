#pragma once

#include "PalvoSDK/Element/ElementVisitor.h"
#include "PalvoSDK/Layer/Layer.h"
#include "Zek/Core/ObjectCast.h"

namespace palvo
{

class Group3dLayer;

//==============================================================================
/**
    The pre-pass over a tree of layers, run before it is drawn (Layer::runPrePass): it writes the
    `worldMatrix` of every layer and light it reaches (the product of the enclosing placements, from
    the start matrix) and rebuilds from empty the light lists of the compositions, scenes and
    "Push3dContentLayer" groups with the lights placed inside them, each with its light shader. A
    light nested in another light's "lights" is not listed on its own. Lights are told by their class
    (Light). Trees nested deeper than zek::State::maxNestingDepth levels are refused below that depth.

    Built on the stack for one pre-pass; rendering thread.
*/
class LayerPrePassElementVisitor : public PlacementAwareElementVisitor
{
public:
    explicit LayerPrePassElementVisitor (const glm::mat4& startMatrix);

    void visitLayer (Element& element) override;
    void visitTextureLayer (Element& element) override;
    void visitGeometryLayer (Element& element) override;
    void visitGroup3dLayer (Element& element) override;
    void visitScene (Element& element) override;
    void visitCompo (Element& element) override;

    /** The list being filled, or null. */
    LightList* getCurrentLightList() const noexcept     { return currentLightList; }

private:
    LightList* currentLightList = nullptr;
    bool insideLight = false;
    int depth = 0;
    // The classes of the 3D placements and of the groups that keep their lights, looked up once a
    // pass (null while no library registers them).
    zek::Class* placement3dClass;
    zek::Class* pushContentClass;
    // The casts of every element met, remembered per compiled type met in a row: a pass over a
    // large tree meets few types.
    zek::TypeCastCache<Element> elementCast;
    zek::TypeCastCache<Layer> layerCast;
    zek::TypeCastCache<Light> lightCast;
    zek::TypeCastCache<Group3dLayer> groupCast;

    void visitLight (Light& light);
    /** Writes the top of the stack into the element's `worldMatrix`, when it is a layer. */
    void storeWorldMatrix (Element& element);
    /** visitChild of each element that vector holds, in order (its size read again at each step). */
    void visitItems (const zek::ObjectOwnedVector& vector);
    /** Makes list the current one, emptied, for the lifetime of the scope, then restores the previous one. */
    class LightListScope;
};

} // namespace palvo
