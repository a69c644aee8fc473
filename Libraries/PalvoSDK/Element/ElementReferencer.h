#pragma once

#include "PalvoSDK/Element/ElementAddress.h"
#include "PalvoSDK/Element/LocalElementObjectSpace.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Container/DynamicVariableVector.h"
#include "Zek/Network/SuccessStatus.h"

namespace palvo
{

class CueTransport;
class Document;
class Element;
class FrameInformation;

//==============================================================================
/** The exposed items of a referenced element, mirrored as dynamic variables by its referencer (the
    vector's parent): the transport of the element's main timeline cue, then each exposed tool, the
    items of banks included, unless it is not exposed or switched off. */
class ElementReferencerDynamicVariableVector : public zek::DynamicVariableVector
{
public:
    void declareDynamicVariables (zek::DynamicVariableDeclarator& declarator) override;

    juce::String getClassName() const override      { return "ElementReferencerDynamicVariableVector"; }
    zek::Class* computeClass() override;
    static zek::Class* getStaticClass() noexcept;
};

/**
    Shows another element in the place of a reference element, which forwards its element life cycle
    here. `address` designates the referenced element; with `shared` false (the default) the
    referencer shows its own copy of it, the local instance, kept in a private space and updated here
    each frame; with `shared` true it uses the element itself and, for an element of another
    document, counts as a graphics user of that document. `reloadInstance` rebuilds the copy.
    `dynamicVariables` mirrors the exposed items of the referenced element, so that each reference
    carries its own values for them.

    Every access to the referenced element goes through acquireReferencedElement, which finds
    nothing while the referencer is already inside it: a reference that contains itself is reported
    ("Cyclic reference dependencies") instead of recursing. Used on the rendering service only.
*/
class ElementReferencer : public zek::Object,
                          public zek::View
{
public:
    ElementReferencer();
    ~ElementReferencer() override;

    zek::Boolean shared;
    zek::Trigger reloadInstance;
    ElementAddress address;
    ElementReferencerDynamicVariableVector dynamicVariables;

    //==============================================================================
    /** The target (useTarget) or the local instance, marking the referencer busy; none while it is
        busy already (the cycle is recorded) or when there is none. */
    Element* acquireReferencedElement (bool useTarget);
    void releaseReferencedElement()                 { busy = false; }

    bool activate();
    void deactivate();
    bool preload();
    void unload();
    void postUpdate (FrameInformation& frame);
    /** 1 without an element in use (or while busy); else its activation changes plus its change count plus 1. */
    juce::int64 computeChangeCount();
    /** The first failing check sets status and answers false; true leaves status alone. checkFile:
        a missing file of an external address is an error. */
    bool checkStatus (zek::SuccessStatus& status, bool checkFile);
    /** The value of the first dynamic variable "intensity" or "opacity" that is a Percentage. */
    zek::Object* findIntensityVariable() const;
    /** The value of the first dynamic variable that is a cue transport. */
    CueTransport* findCueTransport() const;

    void reloadLocalInstance();
    void unloadLocalInstance();
    void updateReferencedDocument();
    void bindDynamicVariables();
    void refreshDynamicVariables();
    void declareDynamicVariableDependencies();
    /** What the dynamic variable mirrors in element: the main cue's transport, an exposed tool's or
        an exposed bank item's exposed object; none otherwise. */
    static zek::Object* findExposedObject (zek::DynamicVariable& variable, Element& element);
    /** The class attribute `element` of the referencer's class (null for the plain class). */
    zek::Class* getElementClass() const;

    Element* getLocalInstance() const noexcept      { return localSpace.getRootElement(); }
    Document* getReferencedDocument() const;
    bool isLoaded() const noexcept                  { return loaded; }
    bool isActive() const noexcept                  { return active; }

    /** The address's text in "[" "]", or in "[[" "]]" when shared. */
    juce::String toString() const override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

    // View: the referenced element's tools and main-animation pointer.
    void objectChanged (zek::Object& object, zek::Object& changedObject) override;

    /** How deep local copies may hold local copies of their own (a cycle through copies stops there). */
    static constexpr int maxLocalInstanceNesting = 16;

    static zek::Class* getStaticClass() noexcept;

private:
    /** Re-declares the dynamic variables when the target's tool list or a bank's items change. */
    class DynamicVariablesInvalidator : public zek::ViewVariableDependenciesDeclarator
    {
    public:
        explicit DynamicVariablesInvalidator (ElementReferencer& owner) : referencer (owner) {}
        void objectChanged (zek::Object& object, zek::Object& changedObject) override;

    private:
        ElementReferencer& referencer;
    };

    LocalElementObjectSpace localSpace;
    zek::ObjectWeakPointer referencedDocument;
    DynamicVariablesInvalidator invalidator { *this };
    bool loaded = false;
    bool active = false;
    bool needsRebind = false;
    bool busy = false;
    bool cycleDetected = false;

    /** Whether this referencer is element or lies inside it. */
    bool liesInside (const zek::Object& element) const;
    /** How many referencers hold this one in their local instances. */
    int countEnclosingReferencers() const;
    void setReferencedDocument (Document* document);
    void reloadExternalFile();
    void handleReferenceChange (zek::Object& changedObject);
};

/** The reference element class for cls: the first registered, concrete class named "Reference"
    followed by the name of cls or of its nearest base that has one; null when none has. */
zek::Class* findReferenceClass (zek::Class* cls);

/** The generator "Referencer" (parameter `element`, an Object class). */
class ReferencerClassGenerator : public DescribedGeneratedClassGenerator
{
public:
    ReferencerClassGenerator();
};

//==============================================================================
/** The meta-class "ElementReferencerDynamicVariableVector". */
class ElementReferencerDynamicVariableVectorClass : public zek::CppClassOf<ElementReferencerDynamicVariableVector, ElementReferencerDynamicVariableVectorClass>
{ public: ElementReferencerDynamicVariableVectorClass(); };
/** The meta-class "ElementReferencer". */
class ElementReferencerClass : public zek::CppClassOf<ElementReferencer, ElementReferencerClass>
{ public: ElementReferencerClass(); };

} // namespace palvo
