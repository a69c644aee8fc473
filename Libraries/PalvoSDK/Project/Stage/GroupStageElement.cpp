/*
 * Runs a group of the stage: it loads its children, keeps their world matrices current, draws them
 * and answers for their bounds. Loading converts a version-0 State in a copy, takes the cameras
 * out of the elements, then hands the rest to the inherited load. After that, drawing, area
 * helpers and bounds go through `elements` in order and skip null or inactive entries, while the
 * built-in helpers do not look at activation. The advanced flags are read at each call, so
 * changing one needs no other step here.
 */
#include "PalvoSDK/Project/Stage/GroupStageElement.h"

#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/Geometry/AffineCamera.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/Project/Stage/EnumerateActiveElementsVisitor.h"
#include "PalvoSDK/Project/Stage/LedScreen.h"
#include "PalvoSDK/Project/Stage/Surface.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ObjectCast.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

namespace palvo
{

namespace
{
    bool isActiveChild (const Element& element)
    {
        return element.activation.getValue() == zek::ActivationState::active;
    }

    // Lists are stored as a State of type variables whose entries are normally unnamed, the shape
    // the loops below read back by index.
    zek::StatePtr makeList()
    {
        auto list = zek::makeState();
        list->setType (zek::State::Type::variables);
        return list;
    }

    /** Whether an entry of a stored "elements" holds a camera: an AffineCamera, or a "Camera" of the
        documents written when that was the class cameras were saved as. */
    bool holdsCamera (const zek::StatePtr& entry)
    {
        auto* object = entry != nullptr ? entry->getOwnedStatePointer() : nullptr;

        // An entry that is null, owns no object or names no class counts as no camera, so load
        // leaves it among the elements.
        if (object == nullptr || object->getClassExpression() == nullptr)
            return false;

        auto* cls = object->getClassWithLegacyNames();
        auto* affine = AffineCamera::getStaticClass();

        if (cls != nullptr && affine != nullptr && cls->inheritsFrom (affine))
            return true;

        // Plain "Camera" must match exactly, while the test above also takes classes derived from
        // AffineCamera. Another subclass of Camera therefore stays among the elements.
        auto* camera = Camera::getStaticClass();
        return cls != nullptr && camera != nullptr && cls == camera;
    }

    /** The State of a version-0 group rebuilt in the current layout, or null when it needs nothing.
        The States it shares with the stored one are left as they are. */
    zek::StatePtr convertLegacyElements (const zek::State& stored)
    {
        auto converted = zek::makeState (stored);
        bool rebuilt = false;

        const auto stageElements = stored.findVariableValue ("stageElements");
        const auto nodes = stored.findVariableValue ("nodes");

        // An existing "elements" wins over the two older lists. Otherwise they are joined in a
        // fixed order: "stageElements" of A and B with "nodes" of N give "elements" of A, B and N,
        // with N turned into a group.
        if (stored.indexOfVariable ("elements") < 0 && (stageElements != nullptr || nodes != nullptr))
        {
            auto list = makeList();

            for (int i = 0; i < (stageElements != nullptr ? stageElements->getNumVariables() : 0); ++i)
                list->addUnnamedVariable (stageElements->getVariableValue (i));

            // The nodes of those documents were the groups of today.
            for (int i = 0; i < (nodes != nullptr ? nodes->getNumVariables() : 0); ++i)
            {
                auto entry = nodes->getVariableValue (i);

                if (entry != nullptr && entry->getOwnedStatePointer() != nullptr)
                {
                    // Both the owned object and the entry around it are copied before they are
                    // changed, since the copy of the outer State still shares them with the stored
                    // one.
                    auto object = zek::makeState (*entry->getOwnedStatePointer());

                    if (auto* groupClass = GroupStageElement::getStaticClass())
                        object->setClass (*groupClass);

                    entry = zek::makeState (*entry);
                    entry->setOwnedState (object);
                }

                list->addUnnamedVariable (entry);
            }

            // The index is looked up anew for each name because removing one variable can shift
            // the other. The lists were read from `stored`, so removing them here loses nothing.
            for (auto* name : { "stageElements", "nodes" })
                if (const auto index = converted->indexOfVariable (name); index >= 0)
                    converted->removeVariable (index);

            converted->addVariable ("elements", list);
            rebuilt = true;
        }

        // Having "elements" is enough to count as rebuilt, even if nothing else changed, because
        // load still has to look for cameras in it. A State with none of the three lists gives
        // null and keeps its "cameras".
        if (converted->indexOfVariable ("elements") >= 0)
        {
            if (const auto index = converted->indexOfVariable ("cameras"); index >= 0)
                converted->removeVariable (index);

            rebuilt = true;
        }

        return rebuilt ? converted : zek::StatePtr();
    }
}

GroupStageElement::GroupStageElement()
{
    // Each variable registered in the meta-class below is parented here, so a new one has to be
    // added in both places.
    for (auto* variable : std::initializer_list<zek::Object*> { &defaultCameraResolution, &cameras, &elements,
                                                               &dontUpdateSubTree, &dontRenderSubTree, &dontComputeLayerVersion })
        variable->setParent (this);
}

GroupStageElement::~GroupStageElement() = default;

zek::Object* GroupStageElement::findVariable (const juce::String& name) const
{
    // The const_cast is needed because this const lookup hands out a pointer through which the
    // variable can be changed.
    if (name == "dontComputeRenderableVersion")
        return const_cast<zek::Boolean*> (&dontComputeLayerVersion);

    return DefaultCanvasProvider<StageElement>::findVariable (name);
}

bool GroupStageElement::load (zek::ObjectImporter& importer)
{
    const auto current = importer.getCurrentState();

    // Version 0 is the layout before the meta-class's present version 1. Later States, and those
    // that are not a set of variables, go straight to the inherited load.
    if (current == nullptr || current->getType() != zek::State::Type::variables || current->getVersion() != 0)
        return DefaultCanvasProvider<StageElement>::load (importer);

    auto converted = convertLegacyElements (*current);

    if (converted == nullptr)
        return DefaultCanvasProvider<StageElement>::load (importer);

    // The cameras that stood among the elements move to `cameras`, each with the uid it was saved with.
    bool camerasLoaded = true;
    // The index is valid without a test: convertLegacyElements returns a State only when that
    // State has "elements".
    const auto elementsIndex = converted->indexOfVariable ("elements");
    const auto stored = converted->getVariableValue (elementsIndex);
    auto kept = makeList();

    for (int i = 0; i < (stored != nullptr ? stored->getNumVariables() : 0); ++i)
    {
        const auto& entry = stored->getVariableValue (i);

        if (! holdsCamera (entry))
        {
            // Entries that stay keep their name, their order and the very State they had; only the
            // list around them is new.
            kept->addVariable (stored->getVariableName (i), entry);
            continue;
        }

        auto* camera = new AffineCamera();
        const auto object = entry->getOwnedState();
        // The entry is pushed first and the object it owns on top, so importObject reads the
        // object. Both must be popped again before the next entry.
        importer.pushState (entry);
        importer.pushState (object);
        const auto loaded = importer.importObject (*camera);
        camera->setUid (object->uid);
        importer.popState();
        importer.popState();

        // The camera joins the owning list even when its import failed; the failure only turns the
        // final result false, and the remaining entries are still loaded.
        cameras.append (camera, true);
        camerasLoaded = loaded && camerasLoaded;
    }

    // Nothing was added to or removed from `converted` since the index was taken, so it still
    // points at "elements".
    converted->setVariableValue (elementsIndex, kept);

    // With the converted State on top, the inherited load reads it in place of the stored one. It
    // holds no "cameras", so there is no stored value for the list filled above.
    importer.pushState (converted);
    const auto loaded = DefaultCanvasProvider<StageElement>::load (importer);
    importer.popState();
    return loaded && camerasLoaded;
}

// `variable` is the member the change came through and `changedObject` the object that changed.
// Without the second test, the matrices written by updateWorldMatrices would come back here and
// start it again.
void GroupStageElement::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    DefaultCanvasProvider<StageElement>::variableChanged (variable, changedObject);

    // Only the list itself: changes inside the children (their own world matrices among them) come
    // up here too, and their placements reach the stage through its invalidator.
    if (&variable == &elements && &changedObject == &elements && isLoaded())
        updateWorldMatrices();
}

juce::int64 GroupStageElement::computeChangeCount()
{
    // Leaving before the inherited call is what spares the work of counting the subtree.
    if (dontComputeLayerVersion.getValue())
        return getFrameNumber();

    return DefaultCanvasProvider<StageElement>::computeChangeCount();
}

bool GroupStageElement::preUpdate (FrameInformation& frame)
{
    // The inherited pre-update stands first so that it runs even with the flag set; swapping the
    // operands would skip the group's own update as well.
    return DefaultCanvasProvider<StageElement>::preUpdate (frame) && ! dontUpdateSubTree.getValue();
}

// The answer depends on the path: the inherited result stands only when the subtree is not drawn
// and helpers are off, and showing helpers turns it to 0. Otherwise it is the full element count,
// inactive ones included: with three elements of which one is inactive, two are drawn and 3 is
// returned.
int GroupStageElement::renderOnStage (GraphicsRenderer& renderer, StageRenderingContext& context)
{
    auto result = DefaultCanvasProvider<StageElement>::renderOnStage (renderer, context);

    if (renderer.areHelpersEnabled())
    {
        // The matrix covers only the registration of helpers. It is popped before the elements are
        // drawn below, so they get no group matrix from here. This block also comes before the
        // `dontRenderSubTree` test, so that flag does not hide the helpers.
        renderer.pushModelMatrix (worldMatrix.getMatrix());

        for (int i = 0; i < cameras.getNumElements(); ++i)
            if (auto* camera = cameras.getTypedElement (i))
                renderer.addHelper (*camera);

        for (int i = 0; i < elements.getNumElements(); ++i)
            if (auto* element = elements.getTypedElement (i); element != nullptr && isActiveChild (*element))
                renderer.addHelper (*element);

        renderer.popModelMatrix();
        result = 0;
    }

    if (dontRenderSubTree.getValue())
        return result;

    if (elements.getNumElements() == 0)
        return 0;

    for (int i = 0; i < elements.getNumElements(); ++i)
    {
        if (auto* element = elements.getTypedElement (i); element != nullptr && isActiveChild (*element))
        {
            // The profiling calls must enclose the draw as a pair, which gives each child its own
            // measurement.
            element->beginProfiling();
            element->renderOnStage (renderer, context);
            element->endProfiling();
        }
    }

    return elements.getNumElements();
}

// The second walk is made only when the first finds nothing. Both start at the group itself, which
// is neither kind and so is descended into.
bool GroupStageElement::hasActiveDisplays()
{
    std::vector<Surface*> surfaces;
    EnumerateActiveElementsVisitor<Surface> findSurfaces (surfaces);
    acceptElement (*this, findSurfaces);

    if (! surfaces.empty())
        return true;

    std::vector<LedScreen*> screens;
    EnumerateActiveElementsVisitor<LedScreen> findScreens (screens);
    acceptElement (*this, findScreens);
    return ! screens.empty();
}

void GroupStageElement::collectAreaHelpers (HelpersHost& host, ContentArea& area)
{
    for (int i = 0; i < elements.getNumElements(); ++i)
        if (auto* element = elements.getTypedElement (i); element != nullptr && isActiveChild (*element))
            element->collectAreaHelpers (host, area);
}

void GroupStageElement::renderBuiltinHelpers (GraphicsRenderer& renderer, bool highlighted)
{
    if (! highlighted || elements.getNumElements() == 0)
        return;

    // Classes are compared by identity, so a subclass beside its base class already counts as
    // mixed and nothing is drawn. A null entry among several elements also ends the call, before
    // any matrix is pushed.
    auto* firstClass = elements.getTypedElement (0) != nullptr ? elements.getTypedElement (0)->getClass() : nullptr;

    for (int i = 1; i < elements.getNumElements(); ++i)
        if (elements.getTypedElement (i) == nullptr || elements.getTypedElement (i)->getClass() != firstClass)
            return;

    auto* groupPlacement = placement.get();

    // Only the group's own placement is pushed here, not its world matrix. When the children are
    // groups, each adds its placement on top of this one as the call goes down.
    if (groupPlacement != nullptr)
        renderer.pushModelMatrix (groupPlacement->getMatrix());

    for (int i = 0; i < elements.getNumElements(); ++i)
        if (auto* element = elements.getTypedElement (i))
            element->renderBuiltinHelpers (renderer, true);

    if (groupPlacement != nullptr)
        renderer.popModelMatrix();
}

Canvas* GroupStageElement::getCanvasOfChild (zek::Object& child)
{
    // The cameras are tested first because the inherited answer would be the canvas above the
    // group, not the group.
    if (child.isDescendantOf (cameras, false))
        return this;

    return DefaultCanvasProvider<StageElement>::getCanvasOfChild (child);
}

glm::vec2 GroupStageElement::getResolution() const
{
    return { (float) defaultCameraResolution.width.getValue(), (float) defaultCameraResolution.height.getValue() };
}

zek::Object* GroupStageElement::getRenderingParameters()
{
    // The pointer returned belongs to the pipeline and depends on where the group stands, so it
    // can differ once the group is moved.
    auto* pipeline = zek::findAncestorOfType<Pipeline> (*this, -1);
    return pipeline != nullptr ? &pipeline->parameters.defaultProcessorQuality : nullptr;
}

// The result is in the space around the group, since its placement is already applied. Nested
// groups therefore add up: a child box from 0 to 1 in x, in a group moved by 1 inside a group
// moved by 2, ends up from 3 to 4.
Box3d GroupStageElement::getBoundingBox()
{
    Box3d result;
    const auto matrix = getPlacementMatrix();

    forEachActiveHitTestable ([&] (HitTestable& child)
    {
        if (child.hasBoundingBox())
            result.addTransformedBox (matrix, child.getBoundingBox());
    });

    return result;
}

BoundingSphere GroupStageElement::getBoundingSphere()
{
    BoundingSphere result;
    const auto matrix = getPlacementMatrix();

    forEachActiveHitTestable ([&] (HitTestable& child)
    {
        if (child.hasBoundingSphere())
        {
            // The sphere is a local copy, moved into the surrounding space before merging, because
            // `result` is kept in that space.
            auto sphere = child.getBoundingSphere();
            sphere.transform (matrix);
            result.merge (sphere);
        }
    });

    return result;
}

// HitTestable is a separate base that a stage element may or may not have, hence the cast at run
// time; elements without it are passed over. GroupStageElement has it, so nested groups take part
// in the bounds.
template <typename Function>
void GroupStageElement::forEachActiveHitTestable (Function&& function)
{
    for (int i = 0; i < elements.getNumElements(); ++i)
        if (auto* element = elements.getTypedElement (i); element != nullptr && isActiveChild (*element))
            if (auto* hitTestable = dynamic_cast<HitTestable*> (element))
                function (*hitTestable);
}

PALVO_DEFINE_STATIC_CLASS (GroupStageElement)

GroupStageElementClass::GroupStageElementClass()
    : CppClassOf ({ "StageElement", false,
                    { { "documentExtension", "\"stage\"" }, { "friendlyName", "\"Group\"" }, { "canHavePresets", "false" } },
                    { ZEK_VARIABLE (GroupStageElement, defaultCameraResolution, "ImageResolution", false,
                                    { { "default", "{preset=\"hd1080\",width=1920,height=1080}" }, { "advanced", "true" } }),
                      ZEK_VARIABLE (GroupStageElement, cameras, "OwnedVector(Camera)", false),
                      ZEK_VARIABLE (GroupStageElement, elements, "OwnedVector(StageElement)", false),
                      ZEK_VARIABLE (GroupStageElement, dontUpdateSubTree, "Boolean", false, { { "advanced", "true" } }),
                      ZEK_VARIABLE (GroupStageElement, dontRenderSubTree, "Boolean", false, { { "advanced", "true" } }),
                      ZEK_VARIABLE (GroupStageElement, dontComputeLayerVersion, "Boolean", false, { { "advanced", "true" } }) } })
{
}

void GroupStageElementClass::declareVariables (zek::ExecutionContext& context)
{
    // The inherited call declares the variables, so it has to come before the attribute of
    // `placement` is set. That variable is not in this class's own list; only its default is
    // replaced.
    CppClassOf::declareVariables (context);

    // A group is sized as a whole, where a single stage element stands by position and orientation.
    setVariableAttribute ("placement", "default",
                          zek::State::readFromText (context, "=> 'PositionOrientationSize3dPlacement void",
                                                    "Declaration of GroupStageElement::placement::default"));
}

} // namespace palvo
