#pragma once

#include "PalvoSDK/Element/ElementPreset.h"
#include "PalvoSDK/Type/Canvas.h"
#include "PalvoSDK/Type/BuiltinHelpersRenderer.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Network/SuccessStatus.h"
#include "Zek/Standard/Color.h"

#include <memory>
#include <vector>

namespace graphics
{
class GraphicsContext;
}

namespace palvo
{

class Engine;
class FrameInformation;
class RenderingContext;
class CueTransport;
class ElementProfileRecord;
class Tool;
class Element;
class AnnotatedElement;
class FileReference;

/** How a declared variable of an element holds other elements. */
enum class SubElementKind
{
    member = 0,             ///< the variable is an element
    ownedPointer = 1,       ///< an owned pointer whose target class is an element class: its target
    ownedVector = 2,        ///< an owned vector of elements: every item
    map = 3,                ///< an object map whose value class is an element class: every value
    dynamicVariables = 4,   ///< a dynamic-variable vector: the value of each selected variable
    none = 5
};

/** One variable of an element that holds sub-elements. */
struct SubElementEntry
{
    zek::Object* variable = nullptr;
    SubElementKind kind = SubElementKind::none;
    /** The attribute "updateSubTree" (declaration, then class, default true): false keeps the
        per-frame update out of the held elements (loading, activation and counting still reach them). */
    bool updateSubTree = true;
};

/** The kind of sub-element holder that variable is, from the class of its declaration. */
SubElementKind getSubElementKind (const zek::Object& variable);

/** Calls fn for every element the entry holds now, in order (an unset pointer holds none). */
void forEachSubElement (const SubElementEntry& entry, const std::function<void (Element&)>& fn);

/** Whether the calling thread runs a rendering service: work on running elements is done only there. */
bool isRunningInRenderingService();
/** Whether the calling thread runs the program's service named "userinterface". */
bool isRunningInUserInterface();

//==============================================================================
/**
    A node of an engine document. Its ten shared variables: `loading` and `activation`
    (ActivationState, advanced), `label`, `colorLabel`, `solo`, `editable` (ActivationState),
    `preset` (its preset selector), and the read-only `status`, `frameProfileTime` and
    `frameProfileRendered`. Abstract.

    The elements it holds through its variables form its sub-element list, built once; loading,
    activation, the per-frame update and change counting walk that list. `loading` and `activation`
    say what is wanted (`inactive`: off by the user; `activationRequested`: wanted but held back),
    the loaded marker and the activation time what is in effect. Used on the rendering service's
    thread: changes made on other threads do not start or stop anything.
*/
class Element : public zek::Object,
                public ElementMarker,
                public BuiltinHelpersRenderer
{
    // What every frame reads of an idle element, first in the object and kept together, so that the
    // pass over a large tree touches few cache lines.
    double loadedMarker = -1.0;
    double activationTime = -1.0;
    mutable Engine* engine = nullptr;
    mutable std::vector<SubElementEntry> subElements;
    int lastUpdateFrame = -1;
    // The class status, the result of the class check made at preload: its state and message.
    juce::int32 classState = zek::SuccessState::success;
    juce::String classMessage;
    // What `status` holds, known without reading it while statusKnown is set (every change of the
    // status clears it).
    juce::int32 knownStatusState = zek::SuccessState::success;
    juce::String knownStatusMessage;
    mutable bool subElementsBuilt = false;
    bool statusKnown = false;
    bool preloaded = false;     // from attachToEngine until detachFromEngine

public:
    Element();
    ~Element() override;

    zek::ActivationState loading;
    zek::ActivationState activation;
    zek::StringObject label;
    zek::Color colorLabel;
    zek::Boolean solo;
    zek::ActivationState editable;
    ElementPresetSelector preset;
    zek::SuccessStatus status;
    zek::PositiveReal frameProfileTime;
    zek::Boolean frameProfileRendered;

    /** The number of variables every element declares (those above). */
    static constexpr int numElementVariables = 10;

    //==============================================================================
    // Object operations.
    juce::String getName() const override;
    /** A stored "standalonePlayer" becomes the player of the element's variable "transport" when that
        is a playable transport, else goes into the main animation's "player" when there is one. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** The loading and activation triggers (rendering service only, attached elements only). */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** Stops the element itself (not its sub-elements), then as every object. */
    void destroy() override;
    void detachVariablesFromSpace() override;
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

    //==============================================================================
    // Element operations.
    /** The nearest parent element's display colour; white without one or for a list item. */
    virtual juce::Colour getDisplayColour() const;
    /** Whether sub may load: always when it lives in another space (or none); else while this element
        is to be loaded and does not disable sub. */
    virtual bool isSubElementEnabled (const Element& sub) const;
    virtual bool isSubElementDisabled (const Element& /*sub*/) const    { return false; }
    /** A list item, the root of its space or a document's content: its `activation` is the user's. */
    virtual bool isUserItem() const;
    /** The first Percentage among the variables "opacity", "intensity" and "value", or null. */
    virtual zek::Object* getIntensityVariable() const;
    /** The cue transport of the proxied element, else of the first variable that is or holds one. */
    virtual CueTransport* getCueTransport() const;
    /** The element that stands for this one in paths and cue lookups: itself here. */
    virtual Element* getProxiedElement() const      { return const_cast<Element*> (this); }
    /** The file reference that names what the element shows: its first variable that is a file
        reference; else, for an element referencer of an external address, that address's reference;
        else the reference of the baker in its variable "baker". Null when none. */
    FileReference* getFileReference();
    /** Adds to selection the elements outside this one that its weak pointers refer to. */
    virtual void collectReferencedElements (zek::ObjectSelection& selection) const;
    /** Declares what the name depends on: `label`, a document's name, the preset's selection. */
    virtual void declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const;
    virtual bool isRenderable() const               { return false; }
    /** The own change count plus the sub-elements' counts. */
    virtual juce::int64 computeChangeCount();
    /** Before the sub-elements; false skips them this frame. */
    virtual bool preUpdate (FrameInformation& frame);
    /** The record that times the element's drawings on the GPU; the graphics context's timers. */
    virtual std::unique_ptr<ElementProfileRecord> createProfileRecord() const;
    /** After the sub-elements: recomputes the status. */
    virtual void postUpdate (FrameInformation& frame);
    /** Fills status and tells whether the element is sound: the class status here. */
    virtual bool checkStatus (zek::SuccessStatus& status);
    /** The selected preset's name unless it is empty or "Default", else the class's friendly name. */
    virtual juce::String getDefaultName() const;
    /** The hooks of loading and activation; they succeed and do nothing here. */
    virtual bool preload()      { return true; }
    virtual void unload()       {}
    virtual bool activate()     { return true; }
    virtual void deactivate()   {}

    //==============================================================================
    // Sub-elements.
    const std::vector<SubElementEntry>& getSubElements() const;
    SubElementKind findSubElementKind (const zek::Object& variable) const;
    /** Calls fn for every sub-element of every entry, in order. */
    void forEachSubElement (const std::function<void (Element&)>& fn) const;
    /** Whether some item of an owned vector of elements has `solo` set. */
    static bool hasSoloItem (const zek::ObjectOwnedVector& vector);

    //==============================================================================
    // Lookups: none creates anything.
    Element* getParentElement() const;
    Engine* getEngine() const;
    Engine* findElementEngine() const;
    RenderingContext* getRenderingContext() const;
    graphics::GraphicsContext* getGraphicsContext() const;
    FrameInformation* getFrameInformation() const;
    juce::int64 getFrameNumber() const;
    void cacheEngineContexts (Engine* engine);
    /** The content of the enclosing document, else the topmost element below a document or a local
        element space. */
    Element* getRootElement() const;
    /** The element whose tools scope this one's lookups: the nearest element at or above it of the
        first scope class that has one (mapping, channel, content map, root stage element, processor
        composition), else the master scene of the document's project when it holds this element,
        else the root element when it is annotated; null otherwise. */
    AnnotatedElement* getScopeElement() const;
    /** The root of the element's rendering tree: the element itself or its nearest ancestor of the
        first scope class that has one (mapping, channel, content map, root stage element, processor
        composition), else getRootElement, else (a tree in no document) its topmost element. Never null. */
    Element* getRenderingRoot() const;

    //==============================================================================
    // Names and paths.
    juce::String getPath() const;
    /** The path, or "[document name]" when it is empty; shortened from the left, whole segments at a
        time, to at most maxLength characters (negative: no limit). The last segment is never cut. */
    juce::String getShortPath (int maxLength = -1) const;
    static juce::String shortenPath (juce::String path, int maxLength);
    static juce::String getObjectPath (const zek::Object& object, int maxLength = -1);
    static juce::String getVariablePath (const Element& element, const zek::Object& variable);
    static bool displayInElementTree (const zek::Object& object);
    static zek::Object* findTreeObject (const zek::Object& object);
    static Element* findTreeElement (const zek::Object& object);
    /** How track lists name an animatable variable: its element's name and its path below it; a
        parameter's main value by the parameter's name. */
    static juce::String getVariableLabel (const zek::Object& variable);

    //==============================================================================
    // Loading and activation.
    bool isLoaded() const noexcept              { return loadedMarker != -1.0; }
    bool isActive() const noexcept              { return activationTime != -1.0; }
    double getActivationTime() const noexcept   { return activationTime; }
    int getLastUpdateFrame() const noexcept     { return lastUpdateFrame; }

    /** Caches the engine's contexts, applies `loading` and `activation`; register: the rendering
        context updates the element each frame. */
    void attachToEngine (Engine* engine, bool registerForUpdates);
    void detachFromEngine();
    /** Whether the element was attached to an engine and not detached since. */
    bool isPreloaded() const noexcept           { return preloaded; }
    void attachSubElement (Element* sub);
    bool shouldBeLoaded() const;
    bool shouldBeActive() const;
    bool allowsSubElementActivation (const Element& sub) const;
    void refreshLoadingState();
    void applyLoadingState();
    /** Asks for the element to be loaded (true): `loading` becomes active when the element may load
        now, activationRequested otherwise; or unloaded (false): `loading` becomes inactive unless it
        already is. Writes only a differing value, outside the undo history. */
    void requestLoaded (bool loaded);
    void refreshActivation();
    void updateActivationState (bool requested);
    void performPreload();
    void performUnload (bool recursive);
    bool performActivation();
    void performDeactivation (bool updateVariable, bool recursive);
    void refreshSubElementsLoadingState();
    void setActivationState (int state);
    void setActivationEnabled (bool enabled);
    int computeDerivedActivationState() const;
    void getClassStatus (zek::SuccessStatus& classStatus) const;
    void propagateEditability();

    //==============================================================================
    // The per-frame cycle.
    /** One frame of the element: attaches it when unloaded; when `activation` is active, preUpdate,
        the active sub-elements, postUpdate. */
    void update (FrameInformation& frame);
    void updateSubElements (FrameInformation& frame);
    /** The change count, computed at most once a frame. */
    juce::int64 getChangeCount();
    juce::int64 computeOwnChangeCount() const;
    void addSubElementChangeCounts (juce::uint64& accumulator);
    void beginProfiling();
    void endProfiling();
    void resetSubElementsFrameProfileRendered();
    /** Whether the engine's profiling switch is on. */
    bool isProfiling() const;

    /** The element's copy under parent, with new identifiers (null when it cannot be made). */
    static Element* duplicateElement (const Element& element, zek::Object* parent);

    /** Appends to referrers, once each and in the order met, the elements outside this one whose
        attached weak pointers point at it or at one of its element variables (the nearest element
        above each pointer). Timeline cues and parameter banks are left out. */
    void collectExternalReferrers (std::vector<Element*>& referrers) const;
    /** Has each variable declared below Element that draws built-in helpers draw them. */
    void drawVariableBuiltinHelpers (GraphicsRenderer& renderer, bool selected);
    /** Whether an animation may drive variable: visible, writable, neither internal nor deprecated
        up its chain of owners, not declared unanimatable; a list only of values with components. */
    static bool isVariableAnimatable (const zek::Object& variable);

    /** The re-entrancy mark in an object's flags. */
    static constexpr juce::uint32 reentrancyMark = zek::Object::dynamicVariableGuard;

    static zek::Class* getStaticClass() noexcept;

private:
    juce::int64 cachedChangeCount = -1;
    juce::int64 cachedChangeCountFrame = 0;
    int profilingDepth = 0;
    std::unique_ptr<ElementProfileRecord> profileRecord;   // made at the first measured update or drawing

    mutable graphics::GraphicsContext* graphicsContext = nullptr;
    mutable RenderingContext* renderingContext = nullptr;

    // Loading only: the last preload failure reported, so that a hook that keeps failing is not
    // reported again at each retry.
    bool preloadFailureReported = false;
    // Set by a failed preload: `loading` is not put back to active until the next attempt.
    bool preloadFailed = false;

    void stopWithoutRecursion();
    void preloadSubElements (Engine* engine);
    void requestSubElementsUnload();
    void activateSubElements();
    void deactivateSubElements (bool updateVariable);
    void attachHeldElements (zek::Object& changedObject);
    ElementProfileRecord* getOrCreateProfileRecord();
    void buildSubElementList() const;
};

/** An element that carries tools (`tools`, left out of presets). Abstract. */
class AnnotatedElement : public Element
{
public:
    AnnotatedElement();

    zek::OwnedVector<Tool> tools;

    /** The element's own rule first; else the transport of the first active cue of the first
        animation bank, in tool order, that is not inactive. */
    CueTransport* getCueTransport() const override;

    /** Element's rule first; then, for a tool, its `runOnServer` when this machine is a server of
        the data root's session and the engine runs its server without `disablePerServerToolsLoading`. */
    bool isSubElementEnabled (const Element& sub) const override;

    /** On the rendering service, loose "Parameter" and "VariableTool" entries of an older "tools"
        list are gathered into one "ParameterBank" at its end before the list is read. */
    bool load (zek::ObjectImporter& importer) override;
    /** An older "tools" list: the items of a legacy "c" entry are spliced in, a "StandalonePlayer"
        goes into the main animation's empty player, loose animations join one animation bank at the
        place of the first. A stored "cueList" always counts as read. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;

    /** The first tool whose class inherits cls; null for a null class or when none does. */
    Tool* findTool (zek::Class* cls) const;
    /** Every tool whose class inherits cls, in order. */
    std::vector<Tool*> findTools (zek::Class* cls) const;
    /** The first tool whose name is exactly name, or null. */
    Tool* findToolByName (const juce::String& name) const;
    /** From the parent up: the first annotated element whose `tools` is visible, or null. */
    AnnotatedElement* findVisibleAnnotatedAncestor() const;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
class ElementClass : public zek::CppClassOf<Element, ElementClass>
{ public: ElementClass(); };
class AnnotatedElementClass : public zek::CppClassOf<AnnotatedElement, AnnotatedElementClass>
{ public: AnnotatedElementClass(); };

} // namespace palvo
