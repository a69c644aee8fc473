#pragma once

#include "PalvoSDK/DescribedGeneratedClass.h"
#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/File/File.h"
#include "Zek/Core/ObjectConverter.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

//==============================================================================
/**
    A tool that owns one element, its `content`, and stands for it: its default name, status,
    intensity variable and proxied element are the content's. The plain class "SharedElement"
    declares no variable; the classes SharedElement(C) that the generator "SharedElement" makes for
    a content class C declare `content` (OwnedPointer(C)) and carry C as their class attribute
    "content". Destroying it destroys its content. Used on the thread that owns its tree.
*/
class SharedElement : public ExposableTool
{
public:
    SharedElement();
    ~SharedElement() override;

    zek::ObjectOwnedPointer content;

    /** The element held by `content`, or null. */
    Element* getContent() const;
    /** The class attribute "content" of this object's class; null for the plain class. */
    zek::Class* getContentClass() const;

    /** The content's, or null without content. */
    zek::Object* getIntensityVariable() const override;
    /** The content's proxied element, or null without content. */
    Element* getProxiedElement() const override;
    /** What the content exposes, or null without exposable content. */
    zek::Object* getExposedObject() override;
    /** The element's own declarations, then `content`. */
    void declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const override;
    /** The element's check first; then, with content, status takes the content's state and message
        and the result is whether the content's status is a success. */
    bool checkStatus (zek::SuccessStatus& status) override;
    /** The content's name; without content the friendly name of the content class; for the plain
        class, the element's default name. */
    juce::String getDefaultName() const override;

    static zek::Class* getStaticClass() noexcept;
};

/** The class a shared element made for an element of class cls holds: the first class of the chain
    cls, its base, the base of that base... whose own base is AnnotatedElement, Element or Object
    (for an annotated element, the class right below AnnotatedElement). Null for null. */
zek::Class* getSharedContentClass (zek::Class* cls);

//==============================================================================
/**
    Wraps an element into a new shared element: converts an OwnedPointer(Element) into an
    OwnedPointer(SharedElement). The element wrapped is the source's element, or the content of a
    source that is a shared element (its label and colour go to the new one); the new shared element
    is of the class SharedElement(C), C the shared content class of the wrapped element's class.
*/
class ElementToSharedElement : public zek::Converter<zek::ObjectOwnedPointer, zek::ObjectOwnedPointer>
{
public:
    /** An empty source, or one that holds an element. */
    bool canConvertTyped (zek::ObjectOwnedPointer& source) override;
    /** An empty source empties the target; otherwise the target gets the new shared element (both
        notified). False, with the target unchanged, when there is nothing to wrap. */
    bool convertTyped (zek::ExecutionContext& context, zek::ObjectOwnedPointer& source, zek::ObjectOwnedPointer& target) override;

    /** The new shared element for source (not yet placed in target), or null when source is a
        shared element without content or no shared-element class can be made. */
    SharedElement* convertPointed (zek::ExecutionContext& context, Element& source, zek::ObjectOwnedPointer& target);

    static zek::Class* getStaticClass() noexcept;
};

/**
    Turns a document into a reference element that shows the document's file: converts a Document
    into an OwnedPointer(Element). Offered only as a secret choice for a scene document. Its text
    form is "Reference".
*/
class DocumentToReferenceElement : public zek::Converter<Document, zek::ObjectOwnedPointer>
{
public:
    using zek::ObjectConverter::isSecret;
    /** True for a scene document. */
    bool isSecret (zek::Object& source) override;
    /** Whether the document's content class has a reference element class. */
    bool canConvertTyped (Document& document) override;
    /** A new reference element, its referencer not shared and addressing the document as a file,
        set into target (notified). False when the content class has no reference element class. */
    bool convertTyped (zek::ExecutionContext& context, Document& document, zek::ObjectOwnedPointer& target) override;
    juce::String toString() const override          { return "Reference"; }

    /** The first registered, non-abstract class named "Reference" followed by the name of cls or,
        failing that, of its nearest base class that has one; null when none has. */
    static zek::Class* findReferenceElementClass (zek::Class* cls);

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "SharedElement" (base "ExposableTool", visualizable, no variable of its own). */
class SharedElementClass : public zek::CppClassOf<SharedElement, SharedElementClass>
{ public: SharedElementClass(); };

/** The generator "SharedElement" (parameter `content`, an Object class): SharedElement(C) declares
    `content` as OwnedPointer(C), main value "content". */
class SharedElementClassGenerator : public DescribedGeneratedClassGenerator
{ public: SharedElementClassGenerator(); };

/** The meta-class "ElementToSharedElement". */
class ElementToSharedElementClass : public zek::CppClassOf<ElementToSharedElement, ElementToSharedElementClass>
{ public: ElementToSharedElementClass(); };

/** The meta-class "DocumentToReferenceElement". */
class DocumentToReferenceElementClass : public zek::CppClassOf<DocumentToReferenceElement, DocumentToReferenceElementClass>
{ public: DocumentToReferenceElementClass(); };

} // namespace palvo
