/*
 * Runs the life of an element in a tree: finding its sub-elements, engine and root, building its
 * name and path, loading and activating it, and updating it once a frame. The class declaration
 * sorts variables into kinds of holders, and the walks over sub-elements go through that cached
 * list. Attaching caches the engine contexts, preloads sub-elements before their parent, then
 * activates the parent before its sub-elements; unloading deactivates first and clears the
 * contexts last. The variables `loading` and `activation` drive this: variableChanged reacts to
 * them in the rendering service, and re-entrancy marks keep its own writes from starting the work
 * again.
 */
#include "PalvoSDK/Element/Element.h"

#include "PalvoSDK/Element/ElementBaker.h"
#include "PalvoSDK/Element/ElementReferencer.h"
#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Frame/RenderingContext.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Element/LocalElementObjectSpace.h"
#include "PalvoSDK/Element/ElementProfileRecord.h"
#include "PalvoSDK/Project/Pipeline/Channel.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/Mapping.h"
#include "PalvoSDK/Project/Pipeline/ProcessorCompo.h"
#include "PalvoSDK/Project/Stage/RootStageElement.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Animation/TimelineCue.h"
#include "PalvoSDK/Tool/Parameter.h"
#include "PalvoSDK/Tool/ParameterBank.h"
#include "PalvoSDK/Type/Document.h"
#include "PalvoSDK/Type/Pipeline.h"
#include "Zek/Container/DynamicVariableVector.h"
#include "Zek/Container/ObjectMap.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/AttributesHost.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/RandomGenerator.h"
#include "Zek/Core/ServiceInterface.h"
#include "Zek/Core/State.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectPointerBase.h"
#include "Zek/Pointer/ObjectSpace.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/Seed.h"

#include <array>

namespace palvo
{

namespace
{
    bool inheritsElement (zek::Class* cls)
    {
        auto* elementClass = Element::getStaticClass();
        return cls != nullptr && elementClass != nullptr && cls->inheritsFrom (elementClass);
    }

    /** Sets an enumeration without recording the change as an undoable step. */
    void setVolatile (zek::Enumeration& variable, juce::int64 value)
    {
        // An unchanged value returns before the scope is opened, so callers may set the state they
        // want without checking it first.
        if (variable.getValue() == value)
            return;

        const zek::VolatileTransactionScope scope (variable);
        variable.setValue (value);
    }

    /** Sets the re-entrancy mark of an object for the lifetime of the scope. */
    struct ReentrancyScope
    {
        // The destructor clears the mark whatever it was before, so a scope must not be opened on
        // an object that is already marked; getPath tests isMarked first for this reason.
        explicit ReentrancyScope (zek::Object& o) : object (o)  { object.setFlag (Element::reentrancyMark, true); }
        ~ReentrancyScope()                                      { object.setFlag (Element::reentrancyMark, false); }
        zek::Object& object;
    };

    bool isMarked (const zek::Object& object)     { return object.hasFlag (Element::reentrancyMark); }

    /** The document at or above the object's parent, or null. */
    DocumentMarker* findEnclosingDocument (const zek::Object& object)
    {
        return findDocumentAncestor (object);
    }

    /** The document the object is when it is one (the documents are a later module's), or null. */
    DocumentMarker* asDocument (zek::Object* object)
    {
        return dynamic_cast<DocumentMarker*> (object);
    }

    // Starts at the parent, so an element is not its own answer. Owners in between that are no
    // elements, such as vectors, pointers and plain structures, are stepped over.
    Element* findElementAbove (const zek::Object& object)
    {
        for (auto* ancestor = object.getParent(); ancestor != nullptr; ancestor = ancestor->getParent())
            if (auto* element = dynamic_cast<Element*> (ancestor))
                return element;

        return nullptr;
    }

    /** A boolean attribute of an object: its declaration's, then its class's, else defaultValue. */
    bool readBooleanAttribute (const zek::Object& object, const char* name, bool defaultValue)
    {
        auto* declaration = object.getDeclaration();

        // The class is handed the declaration so that one call settles both levels. An object
        // without a class can answer from its declaration alone.
        if (auto* cls = const_cast<zek::Object&> (object).getClass())
            return cls->getBooleanAttribute (declaration, name, defaultValue);

        return declaration != nullptr ? declaration->getBooleanAttribute (name, defaultValue) : defaultValue;
    }

    /** The scope classes, nearest first in this order: mapping, channel, content map, root stage
        element, processor composition. */
    constexpr size_t numScopeClasses = 5;

    /** The scope classes registered now, in their order (null for a name no library registers).
        The registry parses a name it does not know again at every look-up, and scopes are asked for
        at every tool lookup: the calling thread looks the names up again only once the registry or
        any class's attributes changed (the latter also when a registry is made anew, whose own count
        of changes may come back to an earlier value). */
    const std::array<zek::Class*, numScopeClasses>& getRegisteredScopeClasses()
    {
        struct Cache
        {
            juce::uint64 registryGeneration = 0;
            juce::uint64 attributesGeneration = 0;  // never 0 once looked up
            std::array<zek::Class*, numScopeClasses> classes {};
        };

        thread_local Cache cache;
        // Without a registry the generation counts as 0, so the look-up below still runs once,
        // because attributesGeneration starts at a value that no completed look-up leaves behind.
        auto* registry = zek::ClassRegistry::getInstance();
        const auto registryGeneration = registry != nullptr ? registry->getGeneration() : 0;
        const auto attributesGeneration = zek::AttributesHost::getGeneration();

        if (cache.attributesGeneration != attributesGeneration || cache.registryGeneration != registryGeneration)
        {
            // The order is a priority: getScopeElement and getRenderingRoot try the classes from
            // first to last, so moving an entry changes which scope an element gets.
            cache.classes = { Mapping::getStaticClass(), Channel::getStaticClass(), ContentMap::getStaticClass(),
                              RootStageElement::getStaticClass(), ProcessorCompo::getStaticClass() };

            cache.registryGeneration = registryGeneration;
            cache.attributesGeneration = attributesGeneration;
        }

        return cache.classes;
    }

    /** Whether the object's class is, or inherits from, the class registered under name. */
    bool isOfClass (const zek::Object& object, zek::Class* cls)
    {
        // A null class answers false, so callers can pass a static class that is not registered
        // without testing it.
        auto* objectClass = cls != nullptr ? const_cast<zek::Object&> (object).getClass() : nullptr;
        return objectClass != nullptr && objectClass->inheritsFrom (cls);
    }

    /** The element a variable holds: itself when it is one, else a pointer's target. */
    Element* findHeldElement (zek::Object* variable)
    {
        if (auto* element = dynamic_cast<Element*> (variable))
            return element;

        if (auto* pointer = dynamic_cast<zek::ObjectPointerBase*> (variable))
            return dynamic_cast<Element*> (pointer->get());

        return nullptr;
    }

    // Added along with the change count of an owned pointer's element or of an active list item,
    // so that one more element moves the sum even if its own count is zero.
    constexpr juce::uint64 changeCountStep = 166451;
}

//==============================================================================
SubElementKind getSubElementKind (const zek::Object& variable)
{
    auto* declaration = variable.getDeclaration();
    auto* cls = declaration != nullptr ? declaration->getDeclaredClass() : nullptr;

    if (cls == nullptr)
        return SubElementKind::none;

    if (inheritsElement (cls))
        return SubElementKind::member;

    // The object itself is tested as well as its declared class, because forEachHeldElement later
    // casts the variable with static_cast on the strength of this kind.
    if (auto* dynamicVariables = zek::DynamicVariableVectorClass::getInstance(); dynamicVariables != nullptr && cls->inheritsFrom (dynamicVariables)
         && dynamic_cast<const zek::DynamicVariableVector*> (&variable) != nullptr)
        return SubElementKind::dynamicVariables;

    // The held class comes from the declared class's attributes, so that a holder made in code
    // before its class was given is judged like one made from its class.
    auto holds = [cls] (zek::Class* holderClass, const char* attribute)
    {
        // The attribute names the held class: "target" for pointers and vectors, "value" for maps.
        // A holder of something that does not inherit from Element is reported as none, which
        // keeps it out of the walks over sub-elements.
        return holderClass != nullptr && cls->inheritsFrom (holderClass) && inheritsElement (cls->getClassAttribute (attribute, nullptr));
    };

    if (cls->inheritsFrom (zek::ObjectOwnedPointerClass::getInstance()))
        return holds (zek::ObjectOwnedPointerClass::getInstance(), "target") ? SubElementKind::ownedPointer : SubElementKind::none;

    if (cls->inheritsFrom (zek::ObjectOwnedVectorClass::getInstance()))
        return holds (zek::ObjectOwnedVectorClass::getInstance(), "target") ? SubElementKind::ownedVector : SubElementKind::none;

    if (cls->inheritsFrom (zek::ObjectMapClass::getInstance()))
        return holds (zek::ObjectMapClass::getInstance(), "value") ? SubElementKind::map : SubElementKind::none;

    return SubElementKind::none;
}

namespace
{
    /** Calls fn for every element the entry holds now, in order; a template so that the per-frame
        walks call their step directly. */
    template <typename Fn>
    void forEachHeldElement (const SubElementEntry& entry, Fn&& fn)
    {
        // The static casts below rely on the kind having come from getSubElementKind for the same
        // variable. Held objects still go through dynamic_cast, so an empty pointer or a null item
        // is skipped and fn receives a real element.
        switch (entry.kind)
        {
            case SubElementKind::member:
                if (auto* element = dynamic_cast<Element*> (entry.variable))
                    fn (*element);
                break;

            case SubElementKind::ownedPointer:
                if (auto* element = dynamic_cast<Element*> (static_cast<zek::ObjectOwnedPointer*> (entry.variable)->get()))
                    fn (*element);
                break;

            case SubElementKind::ownedVector:
            {
                // By index, read again at each step: an item's work may change the vector.
                auto& vector = *static_cast<zek::ObjectOwnedVector*> (entry.variable);

                for (int i = 0; i < vector.getNumElements(); ++i)
                    if (auto* element = dynamic_cast<Element*> (vector.getElement (i)))
                        fn (*element);
                break;
            }

            case SubElementKind::map:
            {
                // The values are taken first, as an item's work may change the map; a small map
                // needs no allocation for it.
                const auto& entries = static_cast<zek::ObjectMap*> (entry.variable)->getEntries();
                std::array<Element*, 16> few {};
                std::vector<Element*> many;
                Element** values = few.data();
                size_t numValues = 0;

                // Up to 16 entries fit in the array on the stack; with 17 the vector is sized to
                // 17 and takes its place. The size counts all entries, so it is enough even when
                // some of them hold no element.
                if (entries.size() > few.size())
                {
                    many.resize (entries.size());
                    values = many.data();
                }

                // Values that are null or no elements are left out, so numValues can be smaller
                // than the map and the loop below needs no null test.
                for (auto& mapEntry : entries)
                    if (auto* element = dynamic_cast<Element*> (mapEntry.value))
                        values[numValues++] = element;

                for (size_t i = 0; i < numValues; ++i)
                    fn (*values[i]);
                break;
            }

            case SubElementKind::dynamicVariables:
            {
                auto& selection = static_cast<zek::DynamicVariableVector*> (entry.variable)->getSelection();

                // The number selected is read again at each step, so an entry removed by the work
                // of an earlier one does not lead past the end.
                for (int i = 0; i < selection.getNumSelected(); ++i)
                    if (auto* pointer = selection.get (i))
                        if (auto* element = dynamic_cast<Element*> (pointer->get()))
                            fn (*element);
                break;
            }

            case SubElementKind::none:
                break;
        }
    }
}

void forEachSubElement (const SubElementEntry& entry, const std::function<void (Element&)>& fn)
{
    forEachHeldElement (entry, fn);
}

bool isRunningInUserInterface()
{
    return isRunningInService (userInterfaceServiceName);
}

//==============================================================================
Element::Element()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &loading, &activation, &label, &colorLabel, &solo, &editable,
                                                               &preset, &status, &frameProfileTime, &frameProfileRendered })
        variable->setParent (this);
}

Element::~Element() = default;

//==============================================================================
void Element::buildSubElementList() const
{
    subElements.clear();
    // Set before the class is asked for, so an element without a class keeps an empty list and
    // does not search again at the next question.
    subElementsBuilt = true;
    auto& self = const_cast<Element&> (*this);
    auto* cls = self.getClass();

    if (cls == nullptr)
        return;

    auto add = [this, cls] (zek::Object& variable, SubElementKind kind)
    {
        const auto* declaration = variable.getDeclaration();
        auto* variableClass = declaration != nullptr ? declaration->getDeclaredClass() : nullptr;
        // The declaration's own attribute wins, then the one of its class, then true. A vector
        // declared with false is thus left out of updateSubElements even if its class says true.
        auto updateSubTree = declaration != nullptr ? declaration->getBooleanAttribute ("updateSubTree",
                                 variableClass != nullptr ? variableClass->getBooleanAttribute ("updateSubTree", true) : true)
                                                    : true;
        juce::ignoreUnused (cls);
        subElements.push_back ({ &variable, kind, updateSubTree });
    };

    // Starts after the variables that belong to Element itself, as numElementVariables marks where
    // those of the derived class begin.
    for (int i = numElementVariables; i < self.getNumVariables(); ++i)
    {
        auto* variable = self.getVariable (i);

        if (variable == nullptr)
            continue;

        // A variable that has a kind is entered once and its inside is not searched: what a member
        // element holds belongs to that member's own list.
        if (auto kind = getSubElementKind (*variable); kind != SubElementKind::none)
        {
            add (*variable, kind);
            continue;
        }

        // A plain structure: its own variables may hold elements; deeper levels are not searched.
        for (int j = 0; j < variable->getNumVariables(); ++j)
            if (auto* inner = variable->getVariable (j))
                if (auto kind = getSubElementKind (*inner); kind != SubElementKind::none)
                    add (*inner, kind);
    }
}

const std::vector<SubElementEntry>& Element::getSubElements() const
{
    if (! subElementsBuilt)
        buildSubElementList();

    return subElements;
}

// Compares addresses with the cached entries, so a variable that lies deeper than the list was
// built, or that holds no elements, answers none.
SubElementKind Element::findSubElementKind (const zek::Object& variable) const
{
    for (auto& entry : getSubElements())
        if (entry.variable == &variable)
            return entry.kind;

    return SubElementKind::none;
}

void Element::forEachSubElement (const std::function<void (Element&)>& fn) const
{
    for (auto& entry : getSubElements())
        forEachHeldElement (entry, fn);
}

namespace
{
    bool scanForSoloItem (const zek::ObjectOwnedVector& vector)
    {
        for (auto* item : vector.getElements())
            if (auto* element = dynamic_cast<Element*> (item); element != nullptr && element->solo.getValue())
                return true;

        return false;
    }

    /** The answer of one scan of a vector for a solo item, while every item of that vector refreshes
        its activation: each item asks, and a scan per item would make a walk over a vector of n items
        cost n squared (filling a loaded vector one by one, n cubed). Rendering thread. */
    struct SoloItemAnswer
    {
        const zek::ObjectOwnedVector* vector = nullptr;
        bool hasSoloItem = false;
    };

    thread_local SoloItemAnswer soloItemAnswer;

    class ScopedSoloItemAnswer
    {
    public:
        // The member previous takes the running answer before the body replaces it, which lets
        // scopes nest: an inner walk over another vector puts the outer answer back when it ends.
        explicit ScopedSoloItemAnswer (const zek::ObjectOwnedVector& vector)
            : previous (soloItemAnswer)
        {
            soloItemAnswer = { &vector, scanForSoloItem (vector) };
        }

        ~ScopedSoloItemAnswer()
        {
            // A walk of the same vector below this one may have seen it change: its answer is taken again.
            if (previous.vector != nullptr && previous.vector == soloItemAnswer.vector)
                previous.hasSoloItem = scanForSoloItem (*previous.vector);

            soloItemAnswer = previous;
        }

    private:
        SoloItemAnswer previous;
    };

    /** A solo set or cleared under a walk of its vector counts from the next item on. */
    void takeSoloItemAnswerAgain (const zek::Object* vector)
    {
        // Does nothing unless the vector is the one now being walked; at other times hasSoloItem
        // scans afresh and there is no kept answer to correct.
        if (vector != nullptr && soloItemAnswer.vector == vector)
            soloItemAnswer.hasSoloItem = scanForSoloItem (*soloItemAnswer.vector);
    }
}

bool Element::hasSoloItem (const zek::ObjectOwnedVector& vector)
{
    // During a walk of this same vector the kept answer is used; for another vector, or outside a
    // walk, the items are scanned.
    if (soloItemAnswer.vector == &vector)
        return soloItemAnswer.hasSoloItem;

    return scanForSoloItem (vector);
}

//==============================================================================
Element* Element::getParentElement() const
{
    return findElementAbove (*this);
}

// Keeps the engine once it is found. A null result is not kept, so an element asked before it is
// put under an engine finds it at a later question; performUnload clears the value again.
Engine* Element::getEngine() const
{
    if (engine == nullptr)
        engine = findElementEngine();

    return engine;
}

Engine* Element::findElementEngine() const
{
    // An element above that knows its engine answers for this one. Otherwise one search from here,
    // which walks the owners of the elements above as well: a search at every level up would cost
    // each question of a tree outside any engine the square of its depth.
    for (auto* above = getParentElement(); above != nullptr; above = above->getParentElement())
        if (above->engine != nullptr)
            return above->engine;

    return findEngine (*this);
}

RenderingContext* Element::getRenderingContext() const
{
    if (renderingContext == nullptr)
        renderingContext = findRenderingContext (*this, getEngine());

    return renderingContext;
}

graphics::GraphicsContext* Element::getGraphicsContext() const
{
    if (graphicsContext == nullptr)
        graphicsContext = getCurrentGraphicsContext();

    return graphicsContext;
}

FrameInformation* Element::getFrameInformation() const
{
    auto* context = getRenderingContext();
    return context != nullptr ? &context->frameInformation : nullptr;
}

juce::int64 Element::getFrameNumber() const
{
    auto* frame = getFrameInformation();
    // Zero also stands for an element without a rendering context, so a caller cannot tell the two
    // apart by this number.
    return frame != nullptr ? (juce::int64) frame->number.getValue() : 0;
}

// Fills in what is still missing and leaves what is already cached, so an element that knows an
// engine keeps it even when another one is passed in. performUnload has to clear the three
// pointers before a new engine can take effect.
void Element::cacheEngineContexts (Engine* newEngine)
{
    if (engine == nullptr)
        engine = newEngine;

    // The engine is settled just above because it takes part in the search for the context. An
    // element outside an object space gets no rendering context here.
    if (getSpace() != nullptr && renderingContext == nullptr)
        renderingContext = findRenderingContext (*this, engine);

    if (graphicsContext == nullptr)
        graphicsContext = getCurrentGraphicsContext();
}

// The content of the enclosing document comes first. Without such content it is the first element,
// going up from this one, whose parent or grandparent is a document or a local object space. Null
// means that neither was found.
Element* Element::getRootElement() const
{
    if (auto* document = findEnclosingDocument (*this))
        if (auto* content = dynamic_cast<Element*> (document->getContent()))
            return content;

    auto isBoundary = [] (const zek::Object* object)
    {
        return dynamic_cast<const DocumentMarker*> (object) != nullptr || dynamic_cast<const LocalElementObjectSpace*> (object) != nullptr;
    };

    for (auto* element = const_cast<Element*> (this); element != nullptr; element = element->getParentElement())
    {
        auto* parent = element->getParent();

        // The grandparent is tested too because the content may sit in a variable of the boundary,
        // such as a pointer, and not directly under it.
        if (parent != nullptr && (isBoundary (parent) || isBoundary (parent->getParent())))
            return element;
    }

    return nullptr;
}

AnnotatedElement* Element::getScopeElement() const
{
    auto& self = const_cast<Element&> (*this);
    auto* selfClass = self.getClass();

    // The class order outranks distance: for an element inside a channel that is itself inside a
    // mapping, the mapping is answered, since the whole chain of ancestors is searched for a
    // mapping before a channel is looked for.
    for (auto* cls : getRegisteredScopeClasses())
    {
        if (cls == nullptr)
            continue;

        auto* found = selfClass != nullptr && selfClass->inheritsFrom (cls) ? &self : self.findAncestorOfClass (cls);

        // A match that is no AnnotatedElement does not end the search; the next class in the list
        // is tried.
        if (auto* scope = dynamic_cast<AnnotatedElement*> (found))
            return scope;
    }

    auto* document = findEnclosingDocument (*this);
    auto* content = document != nullptr ? document->getContent() : nullptr;

    // In a project the master scene is the scope of what lies below it. Elements of the project
    // outside that scene go on to the project content itself.
    if (auto* project = dynamic_cast<ProjectMarker*> (content))
        if (auto* scene = dynamic_cast<AnnotatedElement*> (findHeldElement (project->getMasterSceneVariable())))
            if (isDescendantOf (*scene, false))
                return scene;

    // What getRootElement answers, without looking for the document a second time.
    if (auto* contentElement = dynamic_cast<Element*> (content))
        return dynamic_cast<AnnotatedElement*> (contentElement);

    return dynamic_cast<AnnotatedElement*> (getRootElement());
}

// Uses the same class order as getScopeElement but accepts any Element, and does not return null:
// without a scope or a root it climbs to the topmost element, which may be this one.
Element* Element::getRenderingRoot() const
{
    auto& self = const_cast<Element&> (*this);
    auto* selfClass = self.getClass();

    for (auto* cls : getRegisteredScopeClasses())
    {
        if (cls == nullptr)
            continue;

        if (selfClass != nullptr && selfClass->inheritsFrom (cls))
            return &self;

        if (auto* found = dynamic_cast<Element*> (self.findAncestorOfClass (cls)))
            return found;
    }

    if (auto* root = getRootElement())
        return root;

    // A tree in no document: its topmost element.
    auto* top = &self;

    while (auto* parent = top->getParentElement())
        top = parent;

    return top;
}

//==============================================================================
juce::Colour Element::getDisplayColour() const
{
    if (getParent() != nullptr && dynamic_cast<zek::ObjectOwnedVector*> (getParent()) == nullptr)
        if (auto* parent = getParentElement())
            return parent->getDisplayColour();

    return juce::Colours::white;
}

// Tells elements that can be switched off for themselves from those that are part of their parent.
// The items of vectors and maps, elements directly in their object space and the content of a
// document count as user items. updateActivationState and computeDerivedActivationState treat the
// two groups differently.
bool Element::isUserItem() const
{
    auto* parent = getParent();

    if (parent == nullptr)
        return false;

    return dynamic_cast<zek::ObjectOwnedVector*> (parent) != nullptr
        || dynamic_cast<zek::ObjectMap*> (parent) != nullptr
        || parent == static_cast<zek::Object*> (getSpace())
        || asDocument (parent->getParent()) != nullptr;
}

zek::Object* Element::getIntensityVariable() const
{
    // The names are tried in this order and the variable has to be a Percentage, so an "opacity"
    // of another type is passed over and "intensity" is tried next.
    for (auto* name : { "opacity", "intensity", "value" })
        if (auto* variable = dynamic_cast<zek::Percentage*> (findVariable (name)))
            return variable;

    return nullptr;
}

// Looks in three places, the most direct first: a file reference among the variables, then the
// file of a referencer that points outside the document, then the bake file. Two loops are needed
// so that a direct reference wins even when a referencer is declared before it.
FileReference* Element::getFileReference()
{
    const auto numVariables = getNumVariables();

    for (int i = 0; i < numVariables; ++i)
        if (auto* reference = dynamic_cast<FileReference*> (getVariable (i)))
            return reference;

    for (int i = 0; i < numVariables; ++i)
        if (auto* referencer = dynamic_cast<ElementReferencer*> (getVariable (i)))
            if (referencer->address.location.getValue() == ElementReferenceLocation::external)
                return &referencer->address.file;

    if (auto* baker = ElementBaker::getElementBaker (*this))
        return &baker->bakeFile;

    return nullptr;
}

// A proxied element is asked first, and the test against this stops an element that proxies itself
// from asking itself without end. After that the first transport in variable order wins, searched
// also inside owned pointers but not inside vectors or maps.
CueTransport* Element::getCueTransport() const
{
    if (auto* proxied = getProxiedElement(); proxied != nullptr && proxied != this)
        if (auto* transport = proxied->getCueTransport())
            return transport;

    auto& self = const_cast<Element&> (*this);

    for (int i = numElementVariables; i < self.getNumVariables(); ++i)
    {
        auto* variable = self.getVariable (i);

        if (auto* transport = dynamic_cast<CueTransport*> (variable))
            return transport;

        if (auto* pointer = dynamic_cast<zek::ObjectOwnedPointer*> (variable))
            if (auto* element = dynamic_cast<Element*> (pointer->get()))
                if (auto* transport = element->getCueTransport())
                    return transport;
    }

    return nullptr;
}

void Element::collectReferencedElements (zek::ObjectSelection& selection) const
{
    std::function<void (zek::Object&)> walk = [&] (zek::Object& object)
    {
        // A read-only variable is skipped with everything below it, so references under it are not
        // reported.
        if (auto* declaration = object.getDeclaration(); declaration != nullptr && declaration->isReadOnly())
            return;

        // The target of a weak pointer is recorded but not entered, which keeps two elements that
        // refer to each other from sending the walk round in circles. Targets within this element
        // are left out, and a target referred to twice is added once.
        if (auto* weak = dynamic_cast<zek::ObjectWeakPointer*> (&object))
        {
            if (auto* target = weak->get(); target != nullptr && ! target->isDescendantOf (*this, false))
                if (selection.indexOf (target) < 0)
                    selection.add (target, true);

            return;
        }

        if (auto* owned = dynamic_cast<zek::ObjectOwnedPointer*> (&object))
        {
            if (auto* target = owned->get())
                walk (*target);

            return;
        }

        for (int i = 0; i < object.getNumVariables(); ++i)
            if (auto* variable = object.getVariable (i))
                walk (*variable);
    };

    walk (const_cast<Element&> (*this));
}

bool Element::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    // These four are judged by the parent's `editable`. Judged by the element's own, `editable`
    // would lock itself as soon as it was switched off and could not be switched on again.
    if (&variable == &loading || &variable == &activation || &variable == &solo || &variable == &editable)
    {
        auto* parent = getParentElement();

        if (parent == nullptr)
            return true;

        declarator.declareDependency (parent->editable);
        return parent->editable.getValue() == zek::ActivationState::active;
    }

    // The variables read for the answer are declared as dependencies, so that the answer can be
    // asked again when one of them changes.
    declarator.declareDependency (const_cast<zek::ActivationState&> (editable));
    auto answer = editable.getValue() == zek::ActivationState::active;

    // What an owned pointer holds has a say too: with this element editable and the target held
    // back, the pointer counts as not editable.
    if (findSubElementKind (variable) == SubElementKind::ownedPointer)
    {
        if (auto* target = dynamic_cast<Element*> (static_cast<const zek::ObjectOwnedPointer&> (variable).get()))
        {
            declarator.declareDependency (target->editable);
            answer = answer && target->editable.getValue() == zek::ActivationState::active;
        }
    }

    return answer;
}

// Moves the sub-elements between active and activationRequested and leaves inactive alone, since
// that value is a choice made on the sub-element itself. When the parent is switched off, an
// active one becomes activationRequested; when it is switched on again the same one returns to
// active, while an inactive one stays inactive.
void Element::propagateEditability()
{
    const auto parentEditable = editable.getValue() == zek::ActivationState::active;

    forEachSubElement ([this, parentEditable] (Element& sub)
    {
        const auto disabled = isSubElementDisabled (sub);
        const auto state = sub.editable.getValue();

        if (state == zek::ActivationState::active && (disabled || ! parentEditable))
            setVolatile (sub.editable, zek::ActivationState::activationRequested);
        else if (state == zek::ActivationState::activationRequested && ! disabled && parentEditable)
            setVolatile (sub.editable, zek::ActivationState::active);
    });
}

//==============================================================================
// Names and paths

juce::String Element::getName() const
{
    if (label.get().isNotEmpty())
        return label.get();

    auto* parent = getParent();

    if (parent != nullptr)
    {
        if (asDocument (parent->getParent()) != nullptr)
            return parent->getParent()->getName();

        if (isVariable())
            if (auto* declaration = getDeclaration())
                return declaration->getFriendlyName();

        if (dynamic_cast<zek::Class*> (parent) != nullptr)
            return getClassFriendlyName() + " Default Object";

        // Without a type selector the pointer's name stands for its target. A target with a "file"
        // variable also shows its default name: a pointer named Image whose preset is Noise gives
        // "Image: Noise".
        if (auto* pointer = dynamic_cast<zek::ObjectOwnedPointer*> (parent); pointer != nullptr && ! pointer->getDisplayTypeSelector())
        {
            auto* declaration = pointer->getDeclaration();
            auto pointerName = declaration != nullptr ? declaration->getFriendlyName() : pointer->getName();

            if (findVariable ("file") != nullptr)
                return pointerName + ": " + getDefaultName();

            return pointerName;
        }
    }

    auto name = getDefaultName();
    return name.isNotEmpty() ? name : getClassFriendlyName();
}

juce::String Element::getDefaultName() const
{
    // A preset called "Default" says nothing about the element, so it is treated like no preset
    // and the class name is used.
    const auto& presetName = preset.presetName.get();

    if (presetName.isNotEmpty() && presetName != "Default")
        return presetName;

    return getClassFriendlyName();
}

// Declares what getName reads and what can change while the element stays in place: the label, the
// name of the document and the preset.
void Element::declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const
{
    declarator.declareDependency (const_cast<zek::StringObject&> (label));

    if (auto* parent = getParent())
        if (auto* document = asDocument (parent->getParent()))
            if (auto* documentName = document->getNameVariable())
                declarator.declareDependency (*documentName);

    const_cast<ElementPresetSelector&> (preset).declareSelectionDependencies (declarator);
}

juce::String Element::getPath() const
{
    auto* parentElement = getParentElement();
    // An element that its parent proxies adds no segment of its own, so both show the same path.
    const auto ownSegment = parentElement != nullptr && parentElement->getProxiedElement() == this ? juce::String() : getName();

    juce::String parentPart;

    // The path stops at an object space. The mark ends it too if building the parent's path comes
    // back to this element, which would otherwise recurse without end.
    if (parentElement != nullptr && dynamic_cast<zek::ObjectSpaceBase*> (getParent()) == nullptr && ! isMarked (*this))
    {
        const ReentrancyScope guard (const_cast<Element&> (*this));
        parentPart = parentElement->getPath();
    }

    if (parentPart.isNotEmpty() && ownSegment.isNotEmpty())
        return parentPart + " -> " + ownSegment;

    return parentPart.isNotEmpty() ? parentPart : ownSegment;
}

// Drops segments from the front until the path fits, and a negative length means no limit. "A ->
// BB -> CCC" has 14 characters: for a limit of 9 it becomes "BB -> CCC", for 5 it becomes "CCC".
// With a limit of 2 the result is still "CCC", as a last segment is not cut.
juce::String Element::shortenPath (juce::String path, int maxLength)
{
    if (maxLength < 0)
        return path;

    while (path.length() > maxLength)
    {
        const auto arrow = path.indexOf ("->");

        if (arrow < 0)
            break;

        path = path.substring (arrow + 2).trimStart();
    }

    return path;
}

juce::String Element::getShortPath (int maxLength) const
{
    auto path = getPath();

    // An empty path inside a document is replaced by the document's name in square brackets, so
    // that a message still says where it comes from.
    if (path.isEmpty())
        if (auto* document = dynamic_cast<zek::Object*> (findEnclosingDocument (*this)))
            path = "[" + document->getName() + "]";

    return shortenPath (path, maxLength);
}

juce::String Element::getObjectPath (const zek::Object& object, int maxLength)
{
    if (auto* element = dynamic_cast<const Element*> (&object))
        return element->getShortPath (maxLength);

    // The limit is applied to the joined text, so the element's part is given up before the name
    // of the variable.
    if (auto* element = findElementAbove (object))
        return shortenPath (element->getShortPath() + " -> " + getVariablePath (*element, object), maxLength);

    return shortenPath (object.getName(), maxLength);
}

// Climbs from the variable to the element and joins the names on the way down: for x inside
// position, a variable of the element, x asks for the path of position and the answer is "position
// -> x". The climb ends at the element or at an object without a parent.
juce::String Element::getVariablePath (const Element& element, const zek::Object& variable)
{
    auto* holder = variable.getParent();

    if (holder != nullptr)
    {
        // A variable of a parameter is known by the parameter's name, so the path ends there and
        // the inner variable is not mentioned.
        if (auto* parameterClass = Parameter::getStaticClass(); parameterClass != nullptr && dynamic_cast<Element*> (holder) != nullptr
             && holder->getClass() != nullptr && holder->getClass()->inheritsFrom (parameterClass))
            return holder->getName();

        // The target of a pointer or of a dynamic variable takes the name of its holder; naming
        // both would repeat one step of the path.
        if (holder != &element && (dynamic_cast<zek::ObjectOwnedPointer*> (holder) != nullptr || dynamic_cast<zek::DynamicVariable*> (holder) != nullptr))
            return getVariablePath (element, *holder);
    }

    const auto name = variable.getName();

    if (holder != nullptr && holder != &element && dynamic_cast<const zek::DynamicVariable*> (&variable) == nullptr)
        return getVariablePath (element, *holder) + " -> " + name;

    return name;
}

bool Element::displayInElementTree (const zek::Object& object)
{
    auto* element = dynamic_cast<const Element*> (&object);

    if (element == nullptr)
    {
        // Among objects that are no elements, just a pointer with a type selector gets a row of
        // its own. Its target is then refused further down, so the two do not appear as two rows.
        auto* pointer = dynamic_cast<const zek::ObjectOwnedPointer*> (&object);
        return pointer != nullptr && pointer->getDisplayInElementTree() && pointer->getDisplayTypeSelector();
    }

    auto* parent = object.getParent();

    if (parent == nullptr)
        return false;

    auto* declaration = object.getDeclaration();
    auto* cls = const_cast<zek::Object&> (object).getClass();

    if (! readBooleanAttribute (object, "displayInElementTree", true))
        return false;

    // The opposite of the pointer's rule above: the target is shown when the pointer has no type
    // selector. What a document's pointer holds is shown whatever the pointer says.
    if (auto* pointer = dynamic_cast<const zek::ObjectOwnedPointer*> (parent))
        return dynamic_cast<const DocumentMarker*> (pointer->getParent()) != nullptr
            || (pointer->getDisplayInElementTree() && ! pointer->getDisplayTypeSelector());

    if (dynamic_cast<const Element*> (parent) == nullptr)
        return true;

    // An element that is a plain member of another has to ask for its row. The default here is
    // false, while the first test used true: that one throws out an explicit false, this one also
    // throws out a missing attribute.
    return readBooleanAttribute (object, "displayInElementTree", false) && object.isVariable()
        && declaration != nullptr && declaration->getBooleanAttribute ("displayInElementTree",
                                         cls != nullptr && cls->getBooleanAttribute ("displayInElementTree", false));
}

zek::Object* Element::findTreeObject (const zek::Object& object)
{
    for (auto* o = const_cast<zek::Object*> (&object); o != nullptr; o = o->getParent())
        if (displayInElementTree (*o))
            return o;

    return nullptr;
}

// findTreeObject may stop at a pointer with a type selector, which is no element, so the search
// goes on from that object's parent until a shown element is found.
Element* Element::findTreeElement (const zek::Object& object)
{
    for (auto* o = findTreeObject (object); o != nullptr; o = o->getParent() != nullptr ? findTreeObject (*o->getParent()) : nullptr)
        if (auto* element = dynamic_cast<Element*> (o))
            return element;

    return nullptr;
}

juce::String Element::getVariableLabel (const zek::Object& variable)
{
    auto* parent = variable.getParent();

    // An animation is named after the element it animates and the variable it stands under.
    if (dynamic_cast<const Animation*> (&variable) != nullptr && parent != nullptr && parent->getParent() != nullptr)
        if (auto* animated = findElementAbove (variable))
            return animated->getName() + " " + parent->getParent()->getName();

    auto* element = findElementAbove (variable);

    if (element == nullptr)
        return variable.getName();

    // The main value of a parameter is what the parameter stands for, so it carries the
    // parameter's name alone. Its other variables go on to the general form below.
    if (isOfClass (*element, Parameter::getStaticClass()))
    {
        const auto mainValue = element->getClass()->getStringAttribute ("mainValue", {});

        if (mainValue.isNotEmpty() && element->findVariable (mainValue) == &variable)
            return element->getName();
    }

    // The name comes from the nearest element with a row in the tree, but the path is taken from
    // the nearest element of all. The two differ when a member element has no row.
    auto* shown = findTreeElement (variable);
    return (shown != nullptr ? shown : element)->getName() + " " + getVariablePath (*element, variable);
}

//==============================================================================
// Loading and activation

bool Element::isSubElementEnabled (const Element& sub) const
{
    // An element in another object space, or in none, is not governed by this one's state and is
    // allowed at once. allowsSubElementActivation keeps the same rule.
    if (sub.getSpace() == nullptr || sub.getSpace() != getSpace())
        return true;

    return loading.getValue() == zek::ActivationState::active && ! isSubElementDisabled (sub);
}

bool Element::allowsSubElementActivation (const Element& sub) const
{
    if (sub.getSpace() == nullptr || sub.getSpace() != getSpace())
        return true;

    return isSubElementEnabled (sub) && activation.getValue() == zek::ActivationState::active;
}

// Asks up the tree: a parent that is not loaded yet counts if it should be, so a whole branch can
// be wanted before its first preload. The topmost element of a document is wanted while the
// document has graphics users, and an element in no document is wanted at once.
bool Element::shouldBeLoaded() const
{
    if (auto* parent = getParentElement())
        return (parent->isLoaded() || parent->shouldBeLoaded()) && parent->isSubElementEnabled (*this);

    if (auto* document = findEnclosingDocument (*this))
        return document->hasGraphicsUsers();

    return true;
}

bool Element::shouldBeActive() const
{
    if (! isLoaded())
        return false;

    // For a user item inactive means switched off by hand, and that holds whatever the parent
    // allows. activationRequested does not stop it here, because that value means the item still
    // waits for its conditions.
    if (isUserItem() && activation.getValue() == zek::ActivationState::inactive)
        return false;

    if (auto* parent = getParentElement())
        if (! parent->isActive() || ! parent->allowsSubElementActivation (*this))
            return false;

    // One solo item silences the others of its vector. With the solo set on the second of three
    // items, the first and the third answer false; with no solo set this test lets all three
    // through.
    if (auto* vector = dynamic_cast<zek::ObjectOwnedVector*> (getParent()); vector != nullptr && hasSoloItem (*vector) && ! solo.getValue())
        return false;

    return true;
}

void Element::refreshLoadingState()
{
    // After a failed preload `loading` stays held back until the next attachment or update tries again.
    if (loading.getValue() == zek::ActivationState::inactive || preloadFailed)
        return;

    setVolatile (loading, shouldBeLoaded() ? zek::ActivationState::active : zek::ActivationState::activationRequested);
}

// An explicit request, so unlike refreshLoadingState it also lifts an inactive state and does not
// look at an earlier failure.
void Element::requestLoaded (bool loaded)
{
    if (! loaded)
        setVolatile (loading, zek::ActivationState::inactive);
    else
        setVolatile (loading, shouldBeLoaded() ? zek::ActivationState::active : zek::ActivationState::activationRequested);
}

void Element::applyLoadingState()
{
    refreshLoadingState();

    if (loading.getValue() == zek::ActivationState::active)
        performPreload();
    else
        performUnload (true);
}

// The order matters. preloadFailed is cleared first, or refreshLoadingState would return at once
// and a failed element would not be tried again. The contexts must be there before the preload,
// and the activation comes last because shouldBeActive answers false for an element that is not
// loaded.
void Element::attachToEngine (Engine* newEngine, bool registerForUpdates)
{
    preloadFailed = false;
    preloaded = true;
    cacheEngineContexts (newEngine);
    applyLoadingState();
    refreshActivation();

    if (registerForUpdates)
        if (auto* context = getRenderingContext())
            context->addElement (*this);
}

void Element::detachFromEngine()
{
    preloaded = false;

    // Has to come before performUnload, which clears the cached rendering context this call goes
    // through.
    if (auto* context = getRenderingContext())
        context->removeElement (*this);

    // Passing false keeps the value of `activation`, so that detaching does not overwrite it at
    // this step. The call inside performUnload then finds the element inactive and returns.
    if (isActive())
        performDeactivation (false, true);

    performUnload (true);

    // The sub-elements are asked to unload above, but they would stay loaded under a parent whose
    // `loading` still wants them: a detached tree is unloaded whole.
    std::function<void (Element&)> unloadTree = [&unloadTree] (Element& sub)
    {
        // Goes down the tree by itself, so performUnload is told not to recurse; its recursion
        // would ask the sub-elements through `loading` in place of unloading them here.
        sub.performUnload (false);
        sub.forEachSubElement (unloadTree);
    };

    forEachSubElement (unloadTree);
}

// The sub-element is not registered with the rendering context, because updateSubElements reaches
// it through its parent; registering it as well would update it twice a frame.
void Element::attachSubElement (Element* sub)
{
    if (sub != nullptr)
        sub->attachToEngine (getEngine(), false);
}

void Element::preloadSubElements (Engine* withEngine)
{
    forEachSubElement ([withEngine] (Element& sub)
    {
        // The contexts are handed down before the state is refreshed, which spares each
        // sub-element a search for the engine. One whose last preload failed is held back by
        // refreshLoadingState and is not tried again from here.
        sub.cacheEngineContexts (withEngine);
        sub.refreshLoadingState();

        if (sub.loading.getValue() == zek::ActivationState::active && ! sub.isLoaded())
            sub.performPreload();
    });
}

void Element::performPreload()
{
    if (engine == nullptr)
    {
        auto* found = findElementEngine();

        if (found == nullptr)
            return;

        cacheEngineContexts (found);
    }

    // Sub-elements come before the element's own preload hook, so the hook can use what they
    // loaded. This runs even when the element is loaded already, which brings in sub-elements
    // added or enabled since.
    preloadSubElements (engine);

    if (isLoaded())
        return;

    // Set before the hook runs and taken back to -1.0 if the hook fails, so code called from
    // preload() sees the element as loaded.
    loadedMarker = 1.0;
    {
        // The verdict on the class is worked out once per load and kept, because checkStatus
        // returns to it at each update.
        zek::SuccessStatus checked;
        getClassStatus (checked);
        classState = checked.getState();
        classMessage = checked.getMessage();
    }

    status.set (classState, classMessage);

    if (preload())
    {
        preloadFailureReported = false;
        preloadFailed = false;
        return;
    }

    // A hook that keeps failing is tried again at every update; it is reported once until it succeeds.
    if (! preloadFailureReported)
    {
        preloadFailureReported = true;
        zek::getCurrentExecutionContext().error ("Preload failure on " + getClassFriendlyName() + " " + getShortPath());
    }

    loadedMarker = -1.0;
    // Has to be set before `loading` is written. The write comes back through variableChanged,
    // where refreshLoadingState would otherwise find that the element should be loaded, set it
    // active again and repeat the failing preload.
    preloadFailed = true;
    loading.setValue (zek::ActivationState::activationRequested);
}

// Lowers the state and leaves the work to each sub-element's own variableChanged. An inactive one
// is not touched, since activationRequested would turn a switched-off sub-element into one that is
// waiting to load.
void Element::requestSubElementsUnload()
{
    forEachSubElement ([] (Element& sub)
    {
        if (sub.loading.getValue() == zek::ActivationState::active)
            sub.loading.setValue (zek::ActivationState::activationRequested);
    });
}

void Element::performUnload (bool recursive)
{
    if (isLoaded())
    {
        // Deactivation and the unload hook run while the contexts are still cached, because both
        // may need the engine or the graphics context. The pointers are cleared at the end, so the
        // next attachment looks them up again.
        performDeactivation (true, true);
        loadedMarker = -1.0;
        unload();
    }

    if (recursive)
        requestSubElementsUnload();

    engine = nullptr;
    graphicsContext = nullptr;
    renderingContext = nullptr;
}

bool Element::performActivation()
{
    {
        const zek::VolatileTransactionScope scope (loading);
        const auto wasMarked = isMarked (loading);
        // The mark keeps variableChanged from answering this write with applyLoadingState, as the
        // preload follows below. The former mark is put back, not just cleared, because this can
        // run while an outer call already holds it.
        loading.setFlag (reentrancyMark, true);
        loading.setValue (zek::ActivationState::active);
        loading.setFlag (reentrancyMark, wasMarked);
    }

    performPreload();

    auto* frame = getFrameInformation();
    // The time is set before activate() so that the hook can read it. Without a frame it is 0.0,
    // and -1.0 is put back if the hook fails.
    activationTime = frame != nullptr ? frame->time.getValue() : 0.0;

    if (auto* seedClass = zek::SeedClass::getInstance())
        if (auto* seed = dynamic_cast<zek::Seed*> (findVariableOfClass (seedClass)); seed != nullptr && seed->incrementAtActivation.getValue())
            seed->value.setValue (seed->value.getValue() + 1);

    if (activate())
    {
        // The variable is updated before the sub-elements are activated, since
        // allowsSubElementActivation asks whether this element's `activation` is active.
        updateActivationState (true);
        activateSubElements();
        return true;
    }

    activationTime = -1.0;
    updateActivationState (false);
    return false;
}

void Element::activateSubElements()
{
    forEachSubElement ([] (Element& sub)
    {
        if (! sub.isActive() && sub.shouldBeActive())
            sub.performActivation();
    });
}

void Element::deactivateSubElements (bool updateVariable)
{
    forEachSubElement ([updateVariable] (Element& sub) { sub.performDeactivation (updateVariable, true); });
}

void Element::performDeactivation (bool updateVariable, bool recursive)
{
    if (! isActive())
        return;

    // Sub-elements stop before their parent, the reverse of performActivation, so their
    // deactivate() hooks still find an active parent.
    if (recursive)
        deactivateSubElements (updateVariable);

    lastUpdateFrame = -1;
    activationTime = -1.0;
    frameProfileTime.setValue (0.0);
    frameProfileRendered.setValue (false);
    deactivate();

    // With false the element stops but `activation` keeps its value, as detachFromEngine and
    // stopWithoutRecursion want.
    if (updateVariable)
        updateActivationState (false);
}

// Brings the variable in line with what the element did. For a user item it moves between active
// and activationRequested and leaves inactive standing, as that was set by hand. For a part of its
// parent the parent decides, and inactive is replaced as well.
void Element::updateActivationState (bool requested)
{
    const zek::VolatileTransactionScope scope (activation);
    const auto state = activation.getValue();

    if (isUserItem())
    {
        if (state == zek::ActivationState::active && ! requested)
            activation.setValue (zek::ActivationState::activationRequested);
        else if (state == zek::ActivationState::activationRequested && requested)
            activation.setValue (zek::ActivationState::active);

        return;
    }

    if (! requested)
    {
        setVolatile (activation, zek::ActivationState::activationRequested);
        return;
    }

    auto* parent = getParentElement();
    setVolatile (activation, parent == nullptr || parent->allowsSubElementActivation (*this) ? zek::ActivationState::active
                                                                                            : zek::ActivationState::activationRequested);
}

void Element::refreshActivation()
{
    // Writes to `activation` during the work come back here through variableChanged; the mark ends
    // those calls before they start a second activation or deactivation inside the first.
    if (isMarked (activation))
        return;

    activation.setFlag (reentrancyMark, true);
    const auto wanted = shouldBeActive();

    if (wanted && ! isActive())
        performActivation();
    else if (! wanted && isActive())
        performDeactivation (true, true);
    else if (! wanted)
        updateActivationState (false);

    activation.setFlag (reentrancyMark, false);
}

void Element::refreshSubElementsLoadingState()
{
    forEachSubElement ([this] (Element& sub)
    {
        sub.cacheEngineContexts (getEngine());
        sub.refreshLoadingState();
        // Goes down after the sub-element's own state is settled, because shouldBeLoaded of the
        // next level asks its parent's `loading`.
        sub.refreshSubElementsLoadingState();
    });
}

void Element::setActivationState (int state)
{
    activation.setValue (state);
}

void Element::setActivationEnabled (bool enabled)
{
    // Disabling does not write inactive in general: a user item becomes inactive, while a part of
    // its parent falls back to the state derived from that parent and so cannot be switched off on
    // its own.
    activation.setValue (enabled ? (int) zek::ActivationState::active : computeDerivedActivationState());
}

int Element::computeDerivedActivationState() const
{
    if (isUserItem())
        return zek::ActivationState::inactive;

    if (auto* parent = getParentElement(); parent != nullptr && parent->activation.getValue() != zek::ActivationState::active)
        return zek::ActivationState::activationRequested;

    return zek::ActivationState::active;
}

void Element::getClassStatus (zek::SuccessStatus& result) const
{
    auto* cls = const_cast<Element&> (*this).getClass();
    // A class without either attribute reports success. With both set the text says secret. A
    // deprecationMessage of "Use B" on a deprecated class A gives "A is deprecated. Use B.", so
    // the attribute is written without its final full stop.
    const auto deprecated = cls != nullptr && cls->getBooleanAttribute ("deprecated", false);
    const auto secret = cls != nullptr && cls->getBooleanAttribute ("secret", false);

    if (! deprecated && ! secret)
    {
        result.set (zek::SuccessState::success, {});
        return;
    }

    auto message = cls->getClassExpressionText() + " is " + (secret ? "secret." : "deprecated.");
    const auto deprecationMessage = cls->getStringAttribute ("deprecationMessage", {});

    if (deprecationMessage.isNotEmpty())
        message << " " << deprecationMessage << ".";

    result.set (zek::SuccessState::warning, message);
}

// Attaches what the changed variable holds now, whichever kind of holder it is. Elements that were
// there before are attached again, which is harmless to their loading as performPreload returns
// for one that is loaded. Null targets are dropped by attachSubElement.
void Element::attachHeldElements (zek::Object& changed)
{
    auto attachObject = [this] (zek::Object* object)
    {
        attachSubElement (dynamic_cast<Element*> (object));
    };

    if (auto* dynamicVariables = dynamic_cast<zek::DynamicVariableVector*> (&changed))
    {
        auto& selection = dynamicVariables->getSelection();

        for (int i = 0; i < selection.getNumSelected(); ++i)
            if (auto* pointer = selection.get (i))
                attachObject (pointer->get());
    }
    else if (auto* pointer = dynamic_cast<zek::ObjectOwnedPointer*> (&changed))
    {
        attachObject (pointer->get());
    }
    else if (auto* vector = dynamic_cast<zek::ObjectOwnedVector*> (&changed))
    {
        if (inheritsElement (vector->getElementClass()))
        {
            // Attaching refreshes the activation of each item, and each refresh asks for a solo
            // item. The scope answers them from one scan: 100 items cost about 100 tests and not
            // about 10000.
            const ScopedSoloItemAnswer answer (*vector);

            for (int i = 0; i < vector->getNumElements(); ++i)
                attachObject (vector->getElement (i));
        }
    }
    else if (auto* map = dynamic_cast<zek::ObjectMap*> (&changed))
    {
        if (inheritsElement (map->getValueClass()))
            for (auto& entry : map->getEntries())
                attachObject (entry.value);
    }
}

// Runs the state changes that a write to a variable asks for. The argument `changed` is the object
// that was written and decides the branch taken. The first two tests stand before the check of the
// service because the kept status and the kept solo answer must follow a change wherever it is
// made.
void Element::variableChanged (zek::Object& variable, zek::Object& changed)
{
    zek::Object::variableChanged (variable, changed);

    if (&variable == &status)
        statusKnown = false;

    if (&changed == &solo)
        takeSoloItemAnswerAgain (getParent());

    if (! isRunningInRenderingService() || ! isAttached())
        return;

    if (&changed == &loading)
    {
        // Corrects the written value first: active becomes activationRequested when the parent
        // does not allow loading, so the steps below work with the settled state.
        refreshLoadingState();

        // An element that is not to be loaded cannot stay active, so its activation falls back to
        // waiting. The counterpart further down raises it again once loading is back.
        if (loading.getValue() != zek::ActivationState::active && activation.getValue() == zek::ActivationState::active)
            setVolatile (activation, zek::ActivationState::activationRequested);

        if (! isMarked (loading))
        {
            loading.setFlag (reentrancyMark, true);
            applyLoadingState();
            loading.setFlag (reentrancyMark, false);
        }

        if (loading.getValue() == zek::ActivationState::active && activation.getValue() == zek::ActivationState::activationRequested
             && shouldBeActive())
            setVolatile (activation, zek::ActivationState::active);

        return;
    }

    if (&changed == &activation)
    {
        if (activation.getValue() == zek::ActivationState::active)
        {
            // Switching an element on also asks for its loading, even if that had been switched
            // off. If loading is not granted, the activation is set back to waiting just below.
            if (loading.getValue() == zek::ActivationState::inactive)
                setVolatile (loading, shouldBeLoaded() ? zek::ActivationState::active : zek::ActivationState::activationRequested);

            if (loading.getValue() != zek::ActivationState::active)
                activation.setValue (zek::ActivationState::activationRequested);
        }

        // The waiting state asks for no work here. This also ends the nested call caused by the
        // write just above.
        if (activation.getValue() == zek::ActivationState::activationRequested)
            return;

        if (isLoaded())
            refreshActivation();

        return;
    }

    if (&changed == &solo)
    {
        if (auto* vector = dynamic_cast<zek::ObjectOwnedVector*> (getParent()))
        {
            // The solo of one item decides about its neighbours too, so the whole vector is
            // refreshed and not just this element, with one scan serving them all.
            const ScopedSoloItemAnswer answer (*vector);

            for (int i = 0; i < vector->getNumElements(); ++i)
                if (auto* item = dynamic_cast<Element*> (vector->getElement (i)))
                    item->refreshActivation();
        }

        return;
    }

    if (&changed == &editable)
    {
        propagateEditability();
        return;
    }

    if (&changed == &frameProfileRendered)
    {
        // Clearing the flag is passed to the sub-elements, whose own variableChanged passes it on.
        // Setting it concerns this element alone.
        if (! frameProfileRendered.getValue())
            resetSubElementsFrameProfileRendered();

        return;
    }

    if (&changed == &status.message || &changed == &status.state || &changed == &status)
    {
        // Reports when the message changes and not when the state does. As postUpdate writes the
        // status just when it differs, an error that lasts for many frames is reported at its
        // start and not once a frame.
        if (&changed == &status.message && ! status.isSuccess() && status.getMessage().isNotEmpty())
        {
            const auto text = getShortPath() + " " + status.getMessage();

            if (status.isWarning())
                zek::getCurrentExecutionContext().warning (text);
            else
                zek::getCurrentExecutionContext().error (text);
        }

        return;
    }

    // While the element is not loaded nothing is attached, because preloadSubElements will find
    // the new sub-elements when it loads. Changes directly under a LocalElementObjectSpace are
    // left out.
    if (isLoaded() && dynamic_cast<LocalElementObjectSpace*> (changed.getParent()) == nullptr)
        attachHeldElements (changed);
}

// Stops this element alone and leaves `activation` as it is. The deactivation has to come first:
// performUnload would otherwise do it with recursion and update the variable.
void Element::stopWithoutRecursion()
{
    if (isActive())
        performDeactivation (false, false);

    if (isLoaded())
        performUnload (false);
}

void Element::destroy()
{
    // Comes before the base class takes the object apart, so the deactivate() and unload() hooks
    // still find the element's variables. detachVariablesFromSpace needs the same order.
    stopWithoutRecursion();
    zek::Object::destroy();
}

void Element::detachVariablesFromSpace()
{
    stopWithoutRecursion();
    zek::Object::detachVariablesFromSpace();
}

//==============================================================================
// The per-frame cycle

bool Element::isProfiling() const
{
    auto* elementEngine = getEngine();
    return elementEngine != nullptr && elementEngine->configuration.general.profile.getValue();
}

void Element::update (FrameInformation& frame)
{
    // Also the second chance after a failed preload, since attachToEngine clears preloadFailed
    // before it tries again.
    if (! isLoaded())
        attachToEngine (getEngine(), false);

    if (activation.getValue() != zek::ActivationState::active)
        return;

    const auto profiling = isProfiling();
    const auto start = profiling ? juce::Time::getMillisecondCounterHiRes() : 0.0;

    // A preUpdate that returns false skips the sub-elements for this frame, but postUpdate still
    // runs and keeps the status current.
    if (preUpdate (frame))
        updateSubElements (frame);

    postUpdate (frame);

    if (profiling)
        if (auto* record = getOrCreateProfileRecord())
            record->addCpuTime (juce::Time::getMillisecondCounterHiRes() - start);

    lastUpdateFrame = (int) frame.number.getValue();
}

void Element::updateSubElements (FrameInformation& frame)
{
    for (auto& entry : getSubElements())
    {
        // The attribute is honoured for vectors alone; sub-elements in the other kinds of holders
        // are updated whatever it says. A vector left out here is still loaded and activated like
        // the others.
        if (entry.kind == SubElementKind::ownedVector && ! entry.updateSubTree)
            continue;

        forEachHeldElement (entry, [&frame] (Element& sub)
        {
            if (sub.isActive())
                sub.update (frame);
        });
    }
}

ElementProfileRecord* Element::getOrCreateProfileRecord()
{
    if (profileRecord == nullptr)
        profileRecord = createProfileRecord();

    return profileRecord.get();
}

bool Element::preUpdate (FrameInformation&)
{
    if (isRenderable() && isProfiling())
    {
        if (profileRecord != nullptr)
        {
            // A frame in which the element drew nothing ends here, so that what it cost is shown
            // instead of the total of the last frame it drew.
            if (! profileRecord->wasDrawn())
                profileRecord->closeFrame();

            profileRecord->clearDrawn();
        }

        // The figure is what the record has measured so far, read before this frame's work is
        // added to it. It is 0.0 until a record exists.
        frameProfileTime.setValue (profileRecord != nullptr ? profileRecord->measuredTotal() : 0.0);
    }

    return true;
}

void Element::postUpdate (FrameInformation&)
{
    // The working copy starts as the status. While no change of the status came since it was last
    // read, the values known for it stand in for it, so that an idle element does not read it.
    if (! statusKnown)
    {
        knownStatusState = (juce::int32) status.getState();
        knownStatusMessage = status.getMessage();
        statusKnown = true;
    }

    // Made with its class: copied into a bare status, the class would be looked up by name.
    zek::SuccessStatus working (knownStatusState, knownStatusMessage);
    working.setClass (zek::SuccessStatusClass::getInstance());

    // A check that succeeds also wipes the message, so text left from an earlier warning does not
    // stay on a healthy element.
    if (checkStatus (working))
        working.set (zek::SuccessState::success, {});

    // An equal status is not written, which spares a change notification and a repeated report at
    // each frame. The write below clears statusKnown through variableChanged, so the next update
    // reads the status anew.
    if (working.getState() == knownStatusState && working.getMessage() == knownStatusMessage)
        return;

    status.set (working.getState(), working.getMessage());
}

bool Element::checkStatus (zek::SuccessStatus& result)
{
    // Starts from the verdict kept by performPreload, so a deprecated or secret class keeps its
    // warning while the element runs.
    result.set (classState, classMessage);
    return classState == zek::SuccessState::success;
}

juce::int64 Element::computeOwnChangeCount() const
{
    // The five counts taken off belong to variables that change by running and not by editing.
    // With 12 changes in total, of which 2 in loading, 3 in activation, 1 in status, 4 in the
    // profile time and 1 in the rendered flag, 1 remains.
    return getNumChanges() - loading.getNumChanges() - activation.getNumChanges() - status.getNumChanges()
         - frameProfileTime.getNumChanges() - frameProfileRendered.getNumChanges();
}

void Element::addSubElementChangeCounts (juce::uint64& acc)
{
    auto addItem = [&acc] (Element& item)
    {
        // An edit inside an inactive item does not move the result, as its change count is added
        // for active items alone.
        if (item.activation.getValue() == zek::ActivationState::active)
            acc += (juce::uint64) item.getChangeCount() + changeCountStep;

        const auto k = (juce::uint64) item.activation.getNumChanges();
        const juce::uint64 a = item.isActive() ? 2 : 1;
        // Multiplies acc + 1 by k + a + 1 and takes 1 off again. From 10, an item with k = 0 gives
        // 10 + 11 * 1 = 21 when it is not active and 10 + 11 * 2 = 32 when it is, before its own
        // count is considered. Switching an item thus shows in the result, and unsigned arithmetic
        // wraps without harm on overflow.
        acc = acc + (acc + 1) * (k + a);
    };

    for (auto& entry : getSubElements())
    {
        switch (entry.kind)
        {
            case SubElementKind::member:
                forEachHeldElement (entry, [&acc] (Element& sub)
                {
                    // The changes of a member are already in this element's own total, so they are
                    // taken off here. A member with 9 changes, 4 of them in the five running
                    // variables, and no sub-elements has a count of 5; 5 - 9 adds -4, which
                    // removes those 4 from the total. The unsigned sum wraps and comes out right.
                    acc += (juce::uint64) sub.getChangeCount() - (juce::uint64) sub.getNumChanges();
                });
                break;

            case SubElementKind::ownedPointer:
                forEachHeldElement (entry, [&acc] (Element& sub) { acc += (juce::uint64) sub.getChangeCount() + changeCountStep; });
                break;

            case SubElementKind::ownedVector:
            case SubElementKind::dynamicVariables:
                forEachHeldElement (entry, addItem);
                break;

            case SubElementKind::map:
            case SubElementKind::none:
                break;
        }
    }
}

juce::int64 Element::computeChangeCount()
{
    // Summed as unsigned because signed overflow is undefined, then turned back at the end. The
    // result is good for telling whether something changed, not as a number of edits.
    auto acc = (juce::uint64) computeOwnChangeCount();
    addSubElementChangeCounts (acc);
    return (juce::int64) acc;
}

juce::int64 Element::getChangeCount()
{
    const auto frameNumber = getFrameNumber();

    // Worked out once per frame, since several users may ask and the count goes through the whole
    // subtree. A change made after the first question of a frame shows at the next frame; -1 means
    // that nothing is cached yet.
    if (cachedChangeCount != -1 && cachedChangeCountFrame == frameNumber)
        return cachedChangeCount;

    cachedChangeCount = computeChangeCount();
    cachedChangeCountFrame = frameNumber;
    return cachedChangeCount;
}

void Element::beginProfiling()
{
    if (! isProfiling())
        return;

    frameProfileRendered.setValue (true);

    // Only the outermost pair times the GPU; an element without a graphics context is not timed there.
    if (++profilingDepth == 1)
    {
        if (auto* context = getGraphicsContext())
            if (auto* record = getOrCreateProfileRecord())
                record->beginGpuTimer (*context);
    }
}

std::unique_ptr<ElementProfileRecord> Element::createProfileRecord() const
{
    return std::make_unique<ElementProfileRecord>();
}

void Element::endProfiling()
{
    if (! isProfiling())
        return;

    // An end without its begin is ignored, so the depth does not fall below zero and upset the
    // next pair.
    if (profilingDepth == 0)
        return;

    if (--profilingDepth == 0 && profileRecord != nullptr)
        profileRecord->endGpuTimer();
}

void Element::resetSubElementsFrameProfileRendered()
{
    forEachSubElement ([] (Element& sub)
    {
        if (sub.isRenderable())
            sub.frameProfileRendered.setValue (false);
    });
}

bool Element::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // Old documents stored the player on the element; it now belongs to the element's playable
    // transport, else to the main animation.
    if (name == "standalonePlayer")
        if (auto* transport = dynamic_cast<StandalonePlayableCueTransport*> (findVariable ("transport")))
            return importer.importObject (transport->player);

    // Tried when there is no playable transport. The animation pointer has to be visible, hold a
    // target and have a "player" variable; if one of these is missing, the name goes on to the
    // base class like any other.
    if (name == "standalonePlayer")
        if (auto* pointer = dynamic_cast<zek::ObjectOwnedPointer*> (findVariable ("mainAnimation")); pointer != nullptr && pointer->isVisible())
            if (auto* mainAnimation = pointer->get())
                if (auto* player = mainAnimation->findVariable ("player"))
                    return importer.importObject (*player);

    return zek::Object::loadVariable (importer, name);
}

// Copies by exporting the state and making a new object from it under the given parent. Returns
// null if the export fails or if the result is no Element; in the second case the object made is
// destroyed, so nothing is left behind.
Element* Element::duplicateElement (const Element& element, zek::Object* parent)
{
    auto state = zek::Object::exportState (element, false, true);

    if (state == nullptr)
        return nullptr;

    // New identifiers: each one XORed with a key of the calling service's generator, so that weak
    // pointers inside the copy follow their targets.
    auto* service = zek::getCurrentService();
    const auto key = service != nullptr ? service->getRandomGenerator().nextUint64() : (juce::uint64) juce::Random().nextInt64();
    // One key serves the whole state, so an identifier maps to the same new one wherever it
    // appears: 5 with the key 12 becomes 9 both at the target and at the pointer to it, and two
    // different identifiers stay different.
    zek::StateUidRemapper remapper (key);
    auto copyState = remapper.cloneWithNewUids (*state);
    auto& context = service != nullptr ? service->getExecutionContext() : zek::getCurrentExecutionContext();
    auto* copy = zek::createObjectFromState (context, copyState, false, parent);

    if (auto* result = dynamic_cast<Element*> (copy))
        return result;

    if (copy != nullptr)
        copy->destroy();

    return nullptr;
}

void Element::collectExternalReferrers (std::vector<Element*>& referrers) const
{
    auto& self = const_cast<Element&> (*this);
    // The elements that are direct variables of this one count as part of it, so a pointer to one
    // of them is a reference to this element too. Elements in pointers or vectors are not
    // searched.
    std::vector<zek::Object*> referred { &self };

    for (int i = 0; i < self.getNumVariables(); ++i)
        if (auto* variable = dynamic_cast<Element*> (self.getVariable (i)))
            referred.push_back (variable);

    for (auto* object : referred)
    {
        // A weak pointer observes the target it points at: it is among the target's views.
        for (int i = 0; i < object->getNumViews(); ++i)
        {
            auto* pointer = dynamic_cast<zek::ObjectWeakPointer*> (object->getView (i));

            // A view may be something other than a weak pointer, or a pointer that is detached or
            // has moved to another target; none of these refers to the object now.
            if (pointer == nullptr || ! pointer->isAttached() || pointer->get() != object)
                continue;

            auto* referrer = findElementAbove (*pointer);

            if (referrer == nullptr || referrer->isDescendantOf (*this, false))
                continue;

            // Compares the exact class, so a class derived from one of the two still counts as a
            // referrer.
            if (referrer->getClass() == TimelineCue::getStaticClass() || referrer->getClass() == ParameterBank::getStaticClass())
                continue;

            // The list belongs to the caller and may already hold elements; a referrer with
            // several pointers, or one already in the list, is entered once.
            if (std::find (referrers.begin(), referrers.end(), referrer) == referrers.end())
                referrers.push_back (referrer);
        }
    }
}

void Element::drawVariableBuiltinHelpers (GraphicsRenderer& renderer, bool selected)
{
    for (int i = numElementVariables; i < getNumVariables(); ++i)
        if (auto* helpers = dynamic_cast<BuiltinHelpersRenderer*> (getVariable (i)))
            helpers->renderBuiltinHelpers (renderer, selected);
}

bool Element::isVariableAnimatable (const zek::Object& variable)
{
    // A list is animated item by item: only values with components can be.
    if (auto* vector = dynamic_cast<const zek::ObjectOwnedVector*> (&variable))
    {
        if (auto* itemClass = vector->getElementClass(); itemClass != nullptr && ! itemClass->isAbstract())
        {
            auto* defaultItem = itemClass->getDefaultObject();

            // The class's default object stands in for the items, so the answer does not depend on
            // whether the list holds something at the moment.
            if (defaultItem == nullptr || defaultItem->getNumComponents() == 0)
                return false;
        }
    }

    if (! readBooleanAttribute (variable, "animatable", true) || readBooleanAttribute (variable, "deprecated", false))
        return false;

    // Climbs through the enclosing variables, because one hidden, read-only or internal level
    // shuts off what lies inside it: x of a read-only position cannot be animated even if x itself
    // is writable.
    for (auto* object = &variable; object != nullptr && object->isVariable() && object->getParent() != nullptr; object = object->getParent())
    {
        auto* declaration = object->getDeclaration();

        if (! object->isVisible() || (declaration != nullptr && declaration->isReadOnly())
             || readBooleanAttribute (*object, "internal", false))
            return false;
    }

    return true;
}

// The ten variables declared in the constructor below are the same ten that the constructor of
// Element makes its children, so a built-in variable has to stand in both lists. Code that looks
// variables up by name depends on the names given here.
PALVO_DEFINE_STATIC_CLASS (Element)

ElementClass::ElementClass()
    : CppClassOf ({ "Object", true,
                    { { "heightWhenUsedInParameterRow", "22" }, { "dynamicLabelColourTableRow", "true" } },
                    { ZEK_VARIABLE (Element, loading, "ActivationState", false, { { "advanced", "true" } }),
                      ZEK_VARIABLE (Element, activation, "ActivationState", false, { { "advanced", "true" } }),
                      ZEK_VARIABLE (Element, label, "String", false),
                      ZEK_VARIABLE (Element, colorLabel, "Color", false),
                      ZEK_VARIABLE (Element, solo, "Boolean", false),
                      ZEK_VARIABLE (Element, editable, "ActivationState", false),
                      ZEK_VARIABLE (Element, preset, "ElementPresetSelector", false,
                                    { { "defaultValueWidget", "GizmoPresetSelectorDefaultWidget" } }),
                      ZEK_VARIABLE (Element, status, "SuccessStatus", true),
                      ZEK_VARIABLE (Element, frameProfileTime, "PositiveReal", true),
                      ZEK_VARIABLE (Element, frameProfileRendered, "Boolean", true) } })
{
}

} // namespace palvo
