/*
 * Holds a show's pipeline and master scene together, converts older documents into that form while
 * they load, and finds the project an object belongs to. During loading, loadVariable sends the
 * older names to helpers that put their results into masterScene. preload() makes the first
 * rebuild of the pipeline; later ones come through variableChanged, which then has to hand the
 * engine down to the elements the rebuild made.
 */
#include "PalvoSDK/Project/Project.h"

#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Engine/Frame/RenderingContext.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Session.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Project/ProjectDocument.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Animation/Animation.h"
#include "PalvoSDK/Tool/Animation/AnimationBank.h"
#include "PalvoSDK/Tool/ToolLookup.h"
#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

namespace
{
    /** Gives every element below element, at any depth, element's engine and contexts, has each
        take the loading state its parent allows, and preloads those that should be loaded below a
        loaded parent: what a rebuild made is attached at once. */
    void propagateEngineToSubElements (Element& element)
    {
        auto* engine = element.getEngine();
        const auto parentLoaded = element.isLoaded();

        element.forEachSubElement ([engine, parentLoaded] (Element& sub)
        {
            sub.cacheEngineContexts (engine);
            sub.refreshLoadingState();

            // This reads the state that refreshLoadingState() has just settled, so the order
            // matters. An element already loaded is passed over, which lets the walk cover a whole
            // tree again after each rebuild.
            if (parentLoaded && sub.loading.getValue() == zek::ActivationState::active && ! sub.isLoaded())
                sub.performPreload();

            // The descent comes after the preload because the nested call reads sub.isLoaded() for
            // the next level; earlier, the children would be judged by the state their parent had
            // before.
            propagateEngineToSubElements (sub);
        });
    }

    // Wraps held as the State of an owned pointer, the form needed where the target is a pointer
    // to an object and not the object itself.
    zek::StatePtr makeOwnedPointerState (const zek::StatePtr& held)
    {
        auto pointer = zek::makeState();
        pointer->setOwnedState (held);
        return pointer;
    }

    /** The layer State that an older list of rendered documents describes with item (an owned
        pointer's child State): a reference scene, or a texture layer of a reference generator. Null
        for an item of another class. */
    zek::StatePtr makeLayerStateForRenderable (zek::State& item)
    {
        const auto* expression = item.getClassExpression();
        const auto className = expression != nullptr ? expression->getName() : juce::String();
        const bool isScene = className == "SceneRenderingStackItem";
        const bool isCompo = className == "CompoRenderingStackItem";

        if (! isScene && ! isCompo)
            return {};

        // Scenes and compositions share this part: the layer refers to the item's file through
        // referencer.address and does not contain the document.
        auto address = zek::makeState();
        address->addVariable ("location", zek::makeState (juce::String ("external")));
        address->addVariable ("file", item.findVariableValue ("file"));

        auto referencer = zek::makeState();
        referencer->addVariable ("address", address);

        auto layer = zek::makeState();
        layer->addVariable ("referencer", referencer);

        if (isScene)
        {
            layer->setClassExpression (zek::ClassExpression::fromName ("ReferenceScene"));
            return layer;
        }

        // A composition needs one level more than a scene: the referencing object becomes the
        // generator of a TextureLayer, whose renderers list gets a single SingleTextureRenderer.
        layer->setClassExpression (zek::ClassExpression::fromName ("ReferenceTextureGenerator"));

        auto renderer = zek::makeState();
        renderer->setClassExpression (zek::ClassExpression::fromName ("SingleTextureRenderer"));
        auto renderers = zek::makeState();
        renderers->addUnnamedVariable (makeOwnedPointerState (renderer));

        auto textureLayer = zek::makeState();
        textureLayer->setClassExpression (zek::ClassExpression::fromName ("TextureLayer"));
        textureLayer->addVariable ("generator", makeOwnedPointerState (layer));
        textureLayer->addVariable ("renderers", renderers);
        return textureLayer;
    }

    Project* contentProjectOf (const zek::Object* object)
    {
        // A null object gives null here, so callers can pass a parent without checking it.
        auto* document = dynamic_cast<const ProjectDocument*> (object);
        return document != nullptr ? dynamic_cast<Project*> (document->getContent()) : nullptr;
    }
}

//==============================================================================
Project::Project()
{
    pipeline.setParent (this);
    masterScene.setParent (this);
}

Project::~Project() = default;

zek::Object* Project::getTimeBase (zek::Object&)
{
    return &pipeline.parameters.timeBase;
}

zek::Object* Project::findVariable (const juce::String& name) const
{
    if (name == "setup")
        return const_cast<Pipeline*> (&pipeline);

    return AnnotatedElement::findVariable (name);
}

bool Project::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name == "animation")
        return loadLegacyAnimation (importer);

    if (name == "renderingStack")
        return loadLegacyRenderingStack (importer);

    // Accepted without reading the value, so the base class never sees these names.
    if (name == "currentSetup" || name == "setupContent")
        return true;

    if (name == "masterScene")
        return loadMasterScene (importer);

    return AnnotatedElement::loadVariable (importer, name);
}

bool Project::loadMasterScene (zek::ObjectImporter& importer)
{
    // Earlier versions of this program stored the show as an owned scene: its State is read as
    // the show's own, when it describes a scene.
    const auto stored = importer.getCurrentState();
    // Without an owned State the value is already in the present form, or absent, and the base
    // class loads it.
    auto* owned = stored != nullptr ? stored->getOwnedStatePointer() : nullptr;

    if (owned == nullptr)
        return AnnotatedElement::loadVariable (importer, "masterScene");

    // The class is checked before anything is imported, so a State of the wrong kind leaves
    // masterScene untouched.
    auto* storedClass = owned->getClassWithLegacyNames();

    if (storedClass == nullptr || ! storedClass->inheritsFrom (Scene::getStaticClass()))
    {
        importer.reportError ("Project::masterScene", "The show is no scene");
        return false;
    }

    // The importer reads from its current State, so the owned one is pushed for this import. The
    // pop must follow even when the import fails, or later variables would be read from the wrong
    // State.
    importer.pushState (stored->getOwnedState());
    const auto loaded = importer.importObject (masterScene);
    importer.popState();
    return loaded;
}

bool Project::loadLegacyAnimation (zek::ObjectImporter& importer)
{
    zek::OwnedPointer<Animation> loaded;
    const auto result = importer.importObject (loaded);

    // An import that yields no object adds nothing, and the importer's own result is still
    // returned.
    if (auto* animation = loaded.get())
    {
        if (animation->label.get().isEmpty())
            animation->label.set ("Main Animation");

        // The bank is obtained before release() is called, so the local pointer gives up the
        // animation only when there is a bank to take it.
        if (auto* bank = findOrCreateTool<AnimationBank> (&masterScene, ToolReach::nearestOnly))
            bank->animations.append (loaded.release(), true);
    }

    return result;
}

bool Project::loadLegacyRenderingStack (zek::ObjectImporter& importer)
{
    const auto stack = importer.getCurrentState();
    auto* renderables = stack != nullptr ? stack->findVariableValuePointer ("renderables") : nullptr;

    // An absent or void list is normal and passes silently; one of another type gets a warning.
    // Either way the result is true, so a bad list does not fail the project.
    if (renderables == nullptr || renderables->getType() != zek::State::Type::variables)
    {
        if (renderables != nullptr && ! renderables->isVoid())
            importer.reportWarning ("Project::renderingStack", "Unexpected list of renderables, skipped");

        return true;
    }

    // Each entry stands alone: a bad one is skipped and the rest keep their order. For a scene, an
    // entry without an object and a composition, the warning names renderable 1, and a
    // ReferenceScene and then a TextureLayer are appended if both load.
    for (int i = 0; i < renderables->getNumVariables(); ++i)
    {
        auto* value = renderables->getVariableValuePointer (i);
        auto* item = value != nullptr ? value->getOwnedStatePointer() : nullptr;

        if (item == nullptr)
        {
            importer.reportWarning ("Project::renderingStack", "Unexpected renderable " + juce::String (i) + ", skipped");
            continue;
        }

        const auto layerState = makeLayerStateForRenderable (*item);

        // An item of another class is dropped without a warning.
        if (layerState == nullptr)
            continue;

        zek::OwnedPointer<Layer> layer;
        // The target is an owned pointer, so the layer's State is wrapped as one before it is
        // loaded.
        zek::loadObjectFromState (layer, importer.getExecutionContext(), makeOwnedPointerState (layerState), false);

        if (layer.get() != nullptr)
            masterScene.layers.append (layer.release(), true);
    }

    return true;
}

void Project::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Before the preload a change of the flag needs no action here, because preload() rebuilds in
    // any case.
    if (&changedObject == &pipeline.pipelineDirty && isRunningInRenderingService() && isPreloaded() && getEngine() != nullptr)
    {
        pipeline.rebuild();
        // Both walks must follow the rebuild, since they attach what exists at that moment. They
        // start below masterScene and pipeline, whose own engine and loading state they only read.
        propagateEngineToSubElements (masterScene);
        propagateEngineToSubElements (pipeline);
    }

    AnnotatedElement::variableChanged (variable, changedObject);
}

bool Project::preUpdate (FrameInformation& frame)
{
    // When the base class refuses the update, the pre-pass is skipped as well.
    if (! AnnotatedElement::preUpdate (frame))
        return false;

    masterScene.runPrePass (glm::mat4 (1.0f));
    return true;
}

bool Project::preload()
{
    pipeline.rebuild();
    return true;
}

PALVO_DEFINE_STATIC_CLASS (Project)

ProjectClass::ProjectClass()
    : CppClassOf ({ "AnnotatedElement", false, { { "documentExtension", "\"project\"" }, { "canHavePresets", "false" } },
                    { ZEK_VARIABLE (Project, pipeline, "Pipeline", false, { { "displayInElementTree", "true" } }),
                      ZEK_VARIABLE (Project, masterScene, "Scene", false,
                                    { { "friendlyName", "\"Show\"" }, { "displayInElementTree", "true" } }) } })
{
}

//==============================================================================
Project* findProject (const zek::Object& object, bool fromSession)
{
    auto* parent = object.getParent();

    if (auto* project = dynamic_cast<Project*> (parent))
        return project;

    // A project anywhere above wins over a document that is nearer, because this loop runs to the
    // root before documents are considered.
    for (auto* ancestor = parent; ancestor != nullptr; ancestor = ancestor->getParent())
        if (auto* project = dynamic_cast<Project*> (ancestor))
            return project;

    if (auto* project = contentProjectOf (parent))
        return project;

    // The nearest project document settles the search: if its content is no project, null is
    // returned and neither the rendering context nor the session is tried.
    for (auto* ancestor = parent; ancestor != nullptr; ancestor = ancestor->getParent())
        if (dynamic_cast<ProjectDocument*> (ancestor) != nullptr)
            return contentProjectOf (ancestor);

    if (auto* context = findRenderingContext (object))
        if (auto* project = dynamic_cast<Project*> (context->getProject()))
            return project;

    // Each link in this chain may be missing, and the search then ends in null.
    if (fromSession)
        if (auto* dataRoot = getDataRootDirectory (&object))
            if (auto* session = dataRoot->getSession())
                return contentProjectOf (session->projectFile.file.get());

    return nullptr;
}

} // namespace palvo
