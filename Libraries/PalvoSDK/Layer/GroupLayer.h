#pragma once

#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/Placement2d.h"
#include "PalvoSDK/Tool/Animation/DefaultCanvasProvider.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

//==============================================================================
/**
    A 2D group ("Group"): it draws its active `layers` in order inside its `placement` (a new
    Parametric2dPlacement by default; a matrix other than the identity is pushed as a window matrix
    around the children), gives its children the canvas it lies in itself and, as their source, its
    SourceCanvas, whose bounds are the union of its active children's boxes. A parametric placement
    whose scale has a zero factor gets a size scale of 1 × 1 at the next draw (outside the undo
    history). Older groups stored their layers as "renderables", and some as "soundTracks" too: those
    join the layers after the others. Rendering thread, except editing.
*/
class GroupLayer : public DefaultCanvasProvider<Layer>
{
public:
    GroupLayer();
    ~GroupLayer() override;

    zek::OwnedPointer<Placement2d> placement;
    zek::OwnedVector<Layer> layers;

    //==============================================================================
    /** The canvas of the group's children's content: the size and resolution of the canvas the group
        lies in, its bounds the union of the active children's boxes (the group's placement left
        out; the empty box without any), no rendering parameters. */
    class SourceCanvas : public Canvas
    {
    public:
        explicit SourceCanvas (GroupLayer& ownerGroup) noexcept : group (ownerGroup) {}

        glm::vec2 getSize() const override;
        glm::vec2 getResolution() const override;
        Box2d getBounds() const override;
        zek::Object& asObject() override            { return group; }

    private:
        GroupLayer& group;
    };

    SourceCanvas& getSourceCanvas() noexcept        { return sourceCanvas; }

    //==============================================================================
    /** Every child, active or not. */
    void collectContentKinds (bool& has2dContent, bool& has3dContent) override;
    /** The active children inside the placement (see the class), the group recorded for its helpers. */
    void render (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter) override;
    /** Every child; with activeOnly, the active ones. */
    void collectTargets (SceneTargetSet& targets, bool activeOnly) override;
    /** Whether an active child uses one. */
    bool usesDepthBuffer() override;
    /** The union of the active children's boxes through the placement's matrix; empty without any. */
    Box2d getBoundingBox() override;

    /** The canvas the provider above gives the group, for every child. */
    Canvas* getCanvasOfChild (zek::Object& child) override;
    /** The source canvas, for every child. */
    Canvas* getSecondCanvasOfChild (zek::Object& child) override;
    /** The placement's helpers. */
    void renderBuiltinHelpers (GraphicsRenderer& renderer, bool enabled) override;

    /** "renderables" finds `layers`. */
    zek::Object* findVariable (const juce::String& name) const override;
    /** Stored "soundTracks" join "renderables" first (see the class); "preserveDepth" is dropped. */
    bool load (zek::ObjectImporter& importer) override;
    /** "renderables" loads `layers`; "preserveDepth" is ignored. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;

    static zek::Class* getStaticClass() noexcept;

private:
    SourceCanvas sourceCanvas { *this };

    void repairDegenerateScale();
};

/** Merges a stored "soundTracks" list into "renderables" of the variables State state, in place: each
    entry holding an object is appended, in order, and the list is emptied. Scenes read it so too. */
void mergeStoredSoundTracks (zek::State& state);

/** Loads through loadBase (the base class's load) the importer's State, or, when it holds a stored
    "soundTracks" list, a copy of it merged by mergeStoredSoundTracks: the stored State stays as read. */
template <class LoadBase>
bool loadWithStoredSoundTracksMerged (zek::ObjectImporter& importer, LoadBase&& loadBase)
{
    const auto current = importer.getCurrentState();

    if (current == nullptr || current->getType() != zek::State::Type::variables || current->findVariableValue ("soundTracks") == nullptr)
        return loadBase();

    auto merged = zek::makeState (*current);
    mergeStoredSoundTracks (*merged);
    importer.pushState (merged);
    const auto ok = loadBase();
    importer.popState();
    return ok;
}

/** The meta-class "GroupLayer": base "Layer", friendlyName "Group"; placement
    (OwnedPointer(Placement2d), a new Parametric2dPlacement), layers (OwnedVector(Layer)). */
class GroupLayerClass : public zek::CppClassOf<GroupLayer, GroupLayerClass>
{ public: GroupLayerClass(); };

} // namespace palvo
