/*
 * Draws a list of layers as one 2D unit: the placement's matrix is pushed around the active
 * children, and the same matrix carries their boxes into the group's bounding box. The methods
 * that walk the list share forEachLayer, which visits either the active children or all of them.
 * Drawing can also change the document, because a zero scale is replaced before the matrix is
 * read. Stored data in an older layout is adapted on the way in: sound tracks join the stored
 * "renderables", and that list loads into `layers`.
 */
#include "PalvoSDK/Layer/GroupLayer.h"

#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/LayerWalkDepth.h"
#include "PalvoSDK/Layer/Texture/Parametric2dPlacement.h"
#include "PalvoSDK/Layer/Texture/Placement2dScale.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ObjectImporter.h"

namespace palvo
{

namespace
{
    bool isActive (const Layer& layer)
    {
        return layer.activation.getValue() == zek::ActivationState::active;
    }

    /** Calls fn for every layer of layers (the inactive ones too when allLayers is set), the list's
        size read again after each one. */
    template <class Function>
    void forEachLayer (zek::OwnedVector<Layer>& layers, bool allLayers, Function&& fn)
    {
        // Null entries are skipped even when allLayers is set, so fn can take a reference. Access
        // by index stays valid when fn makes the list grow.
        for (int i = 0; i < layers.getNumElements(); ++i)
            if (auto* layer = layers.getTypedElement (i); layer != nullptr && (allLayers || isActive (*layer)))
                fn (*layer);
    }
}

GroupLayer::GroupLayer()
{
    placement.setParent (this);
    layers.setParent (this);
}

GroupLayer::~GroupLayer() = default;

//==============================================================================
glm::vec2 GroupLayer::SourceCanvas::getSize() const         { return getElementCanvas (group).getSize(); }
glm::vec2 GroupLayer::SourceCanvas::getResolution() const   { return getElementCanvas (group).getResolution(); }

// The union of the active children's boxes in the group's own space, without the placement. With
// one child spanning 0 to 1 and a placement that shifts by 2, this gives 0 to 1, while
// getBoundingBox gives 2 to 3.
Box2d GroupLayer::SourceCanvas::getBounds() const
{
    Box2d box;
    forEachLayer (group.layers, false, [&] (Layer& layer) { box.addBox (layer.getBoundingBox()); });
    return box;
}

//==============================================================================
void GroupLayer::collectContentKinds (bool& has2dContent, bool& has3dContent)
{
    // Must live until the walk is over, since nested groups create their own inside it. When it
    // refuses, this group adds nothing and the flags keep what they had.
    const LayerWalkDepth depth;

    // Inactive layers count too, so switching a child on or off does not change the kinds
    // reported.
    if (! depth.isRefused())
        forEachLayer (layers, true, [&] (Layer& layer) { layer.collectContentKinds (has2dContent, has3dContent); });
}

void GroupLayer::repairDegenerateScale()
{
    // A null placement, or one of another class, ends as a null scale and leaves through the check
    // below.
    auto* parametric = dynamic_cast<Parametric2dPlacement*> (placement.get());
    auto* scale = parametric != nullptr ? parametric->scale.get() : nullptr;

    if (scale == nullptr)
        return;

    const auto factors = scale->getScaleFactor();

    // One zero factor is enough for the repair, and only an exact zero counts: (0, 0.5) is
    // replaced as a whole, so the 0.5 is lost too, while (0.001, 1) and negative factors stay.
    if (factors.x != 0.0f && factors.y != 0.0f)
        return;

    // A zero scale hides the whole group and cannot be edited back on screen: a size scale of the
    // whole canvas takes its place, as the system's own change.
    auto* replacement = createSizeScale (1.0, 1.0);

    if (replacement == nullptr)
        return;

    // The scope has to be open before the set below, so that the change is made inside it.
    const zek::VolatileTransactionScope automatic (parametric->scale);
    parametric->scale.set (replacement, true);
}

void GroupLayer::render (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter)
{
    graphicsRenderer.addHelper (*this);
    // Has to come before getMatrix below, otherwise this frame would still be drawn with the zero
    // scale.
    repairDegenerateScale();

    auto* placed = placement.get();
    const auto matrix = placed != nullptr ? placed->getMatrix() : glm::mat4 (1.0f);
    // Decided once and reused for the pop, so push and pop stay balanced even if drawing a child
    // alters the placement. An identity matrix is not pushed at all.
    const auto pushes = ! isIdentityMatrix (matrix);

    if (pushes)
        graphicsRenderer.pushWindowMatrix (matrix);

    forEachLayer (layers, false, [&] (Layer& layer) { renderLayer (interpreter, graphicsRenderer, layer); });

    if (pushes)
        graphicsRenderer.popWindowMatrix();
}

void GroupLayer::collectTargets (SceneTargetSet& targets, bool activeOnly)
{
    const LayerWalkDepth depth;

    // The flag is inverted because forEachLayer asks whether to include inactive layers. It is
    // also handed on unchanged, so nested groups filter in the same way.
    if (! depth.isRefused())
        forEachLayer (layers, ! activeOnly, [&] (Layer& layer) { layer.collectTargets (targets, activeOnly); });
}

bool GroupLayer::usesDepthBuffer()
{
    bool uses = false;
    // After the first child that says yes, the remaining ones are visited but no longer asked.
    forEachLayer (layers, false, [&] (Layer& layer) { uses = uses || layer.usesDepthBuffer(); });
    return uses;
}

Box2d GroupLayer::getBoundingBox()
{
    Box2d box;
    auto* placed = placement.get();
    const auto matrix = placed != nullptr ? placed->getMatrix() : glm::mat4 (1.0f);
    // Each child's box is transformed on its own before it is added; without a placement the
    // identity leaves it as it is.
    forEachLayer (layers, false, [&] (Layer& layer) { box.addTransformedBox (matrix, layer.getBoundingBox()); });
    return box;
}

//==============================================================================
Canvas* GroupLayer::getCanvasOfChild (zek::Object&)
{
    // The group asks on its own behalf, so its children get the canvas that the group itself has
    // in its parent, whichever child is asking. Without an enclosing provider the result is null.
    if (auto* parent = findParentCanvasProvider (*this, -1))
        return parent->getCanvasOfChild (*this);

    return nullptr;
}

Canvas* GroupLayer::getSecondCanvasOfChild (zek::Object&)
{
    // Unlike the first canvas, this one is the group's own and needs no enclosing provider.
    return &sourceCanvas;
}

void GroupLayer::renderBuiltinHelpers (GraphicsRenderer& renderer, bool enabled)
{
    if (auto* placed = placement.get())
        placed->renderBuiltinHelpers (renderer, enabled);
}

//==============================================================================
zek::Object* GroupLayer::findVariable (const juce::String& name) const
{
    if (name == "renderables")
        return const_cast<zek::OwnedVector<Layer>*> (&layers);

    return DefaultCanvasProvider<Layer>::findVariable (name);
}

// Appends the stored sound tracks to the stored renderables: [A, B] with tracks [S] becomes [A, B,
// S], and "soundTracks" stays behind as an empty list. A second call therefore returns at the
// first check and adds nothing twice.
void mergeStoredSoundTracks (zek::State& state)
{
    const auto soundTracks = state.findVariableValue ("soundTracks");

    if (soundTracks == nullptr || soundTracks->getNumVariables() == 0)
        return;

    // New lists in place of both: the values may be shared with the State that was read.
    const auto stored = state.findVariableValue ("renderables");
    // Only a value that is a list is copied; a missing one, or one of another type, gives way to a
    // new list.
    auto renderables = stored != nullptr && stored->getType() == zek::State::Type::variables ? zek::makeState (*stored) : zek::makeState();
    renderables->setType (zek::State::Type::variables);

    for (int i = 0; i < soundTracks->getNumVariables(); ++i)
    {
        const auto& entry = soundTracks->getVariableValue (i);

        // Entries that hold no State of their own are left out; the others are added as the same
        // pointers, not as copies.
        if (entry != nullptr && entry->getOwnedStatePointer() != nullptr)
            renderables->addUnnamedVariable (entry);
    }

    auto emptied = zek::makeState();
    emptied->setType (zek::State::Type::variables);
    // Both old values are taken out before the new ones go in, so neither name is present twice.
    state.takeVariable ("renderables");
    state.takeVariable ("soundTracks");
    state.addVariable ("renderables", renderables);
    state.addVariable ("soundTracks", emptied);
}

bool GroupLayer::load (zek::ObjectImporter& importer)
{
    // The inherited load is passed as a callback, which leaves it to the helper when it runs
    // relative to the merge.
    return loadWithStoredSoundTracksMerged (importer, [&] { return DefaultCanvasProvider<Layer>::load (importer); });
}

bool GroupLayer::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // Reported as loaded without being read, so these names do not make a load fail; the tracks
    // reach the group through "renderables".
    if (name == "preserveDepth" || name == "soundTracks")
        return true;

    if (name == "renderables")
        return importer.importObject (layers);

    return DefaultCanvasProvider<Layer>::loadVariable (importer, name);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (GroupLayer)

GroupLayerClass::GroupLayerClass()
    : CppClassOf ({ "Layer", false, { { "friendlyName", "\"Group\"" } },
                    { ZEK_VARIABLE (GroupLayer, placement, "OwnedPointer(Placement2d)", false,
                                    { { "default", "=> 'Parametric2dPlacement void" } }),
                      ZEK_VARIABLE (GroupLayer, layers, "OwnedVector(Layer)", false) } })
{
}

} // namespace palvo
