/*
 * Implements a tool that stands for the element it owns, and two converters that build new
 * elements. The tool's queries go through getContent and fall back to null or to the base class
 * when nothing is held. ElementToSharedElement finds the element to wrap, derives the content
 * class from it with getSharedContentClass, creates the matching SharedElement(C) and only then
 * moves the element across. DocumentToReferenceElement creates a reference element for a
 * document's content class and points its referencer at the document. The class objects at the end
 * describe these types to the registry.
 */
#include "PalvoSDK/Tool/SharedElement.h"

#include "PalvoSDK/Element/ElementReferencer.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/Layer/SceneDocument.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Network/SuccessStatus.h"

namespace palvo
{

//==============================================================================
SharedElement::SharedElement()
{
    content.setParent (this);
}

SharedElement::~SharedElement() = default;

Element* SharedElement::getContent() const
{
    // Null both for an empty pointer and for an object that is not an Element; callers treat the
    // two alike.
    return dynamic_cast<Element*> (content.get());
}

zek::Class* SharedElement::getContentClass() const
{
    auto* cls = const_cast<SharedElement*> (this)->getClass();
    return cls != nullptr ? cls->getClassAttribute ("content", nullptr) : nullptr;
}

zek::Object* SharedElement::getIntensityVariable() const
{
    auto* element = getContent();
    return element != nullptr ? element->getIntensityVariable() : nullptr;
}

Element* SharedElement::getProxiedElement() const
{
    auto* element = getContent();
    // With nested shared elements, each asks its own content in turn, so the answer comes from the
    // innermost one.
    return element != nullptr ? element->getProxiedElement() : nullptr;
}

void SharedElement::declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const
{
    ExposableTool::declareVariableDependencies (declarator);
    declarator.declareDependency (const_cast<zek::ObjectOwnedPointer&> (content));
}

bool SharedElement::checkStatus (zek::SuccessStatus& result)
{
    // When the base check fails, its result stands and the content is not consulted.
    if (! ExposableTool::checkStatus (result))
        return false;

    auto* element = getContent();

    if (element == nullptr)
        return true;

    // Replaces what the base check left in result. The content's stored status is read as it is;
    // its own check is not run here.
    result.set (element->status.getState(), element->status.getMessage());
    return element->status.isSuccess();
}

juce::String SharedElement::getDefaultName() const
{
    if (auto* element = getContent())
        return element->getName();

    if (auto* contentClass = getContentClass())
        return contentClass->getName();

    return ExposableTool::getDefaultName();
}

//==============================================================================
zek::Class* getSharedContentClass (zek::Class* cls)
{
    // The climb ends one class below any of these three. For a chain X, Y, AnnotatedElement,
    // starting at X: the base Y is no stop, so cls becomes Y, whose base is one, and Y is
    // returned.
    auto* annotatedElement = AnnotatedElement::getStaticClass();
    auto* element = Element::getStaticClass();
    auto* object = zek::findClass ("Object");

    // A class's base chain is short; the bound only guards against a broken registry.
    for (int depth = 0; cls != nullptr && depth < 256; ++depth)
    {
        auto* base = cls->getBaseClass();

        // A class without a base is returned itself.
        if (base == nullptr || base == annotatedElement || base == element || base == object)
            return cls;

        cls = base;
    }

    // Reached for a null cls, or when 256 steps found no stop; convertPointed then gives up.
    return nullptr;
}

//==============================================================================
bool ElementToSharedElement::canConvertTyped (zek::ObjectOwnedPointer& source)
{
    return source.get() == nullptr || dynamic_cast<Element*> (source.get()) != nullptr;
}

bool ElementToSharedElement::convertTyped (zek::ExecutionContext& context, zek::ObjectOwnedPointer& source,
                                           zek::ObjectOwnedPointer& target)
{
    auto* element = dynamic_cast<Element*> (source.get());

    // Null covers two cases: a held object that is no element is refused, while an empty source is
    // a valid conversion that empties the target.
    if (element == nullptr)
    {
        if (source.get() != nullptr)
            return false;

        target.set (nullptr, true);
        return true;
    }

    auto* shared = convertPointed (context, *element, target);

    if (shared == nullptr)
        return false;

    target.set (shared, true);
    return true;
}

SharedElement* ElementToSharedElement::convertPointed (zek::ExecutionContext&, Element& source, zek::ObjectOwnedPointer&)
{
    // A shared element is unwrapped first, so its content gets a new wrapper instead of a wrapper
    // inside a wrapper.
    auto* sourceShared = dynamic_cast<SharedElement*> (&source);
    auto* wrapped = sourceShared != nullptr ? sourceShared->getContent() : &source;

    if (wrapped == nullptr)
        return nullptr;

    // Taken from the element that moves in: a shared element's own class would give Tool, whose
    // content pointer could not hold the old content.
    auto* contentClass = getSharedContentClass (wrapped->getClass());

    if (contentClass == nullptr)
        return nullptr;

    // The class is looked up by its expression: a content class written C gives
    // "SharedElement(C)", the form the generator below serves.
    auto* sharedClass = zek::findClass ("SharedElement(" + contentClass->getClassExpressionText() + ")");
    auto* shared = sharedClass != nullptr ? dynamic_cast<SharedElement*> (sharedClass->createObject()) : nullptr;

    // The last exit with null. Everything that can fail comes before the move, so on failure the
    // source still holds its content.
    if (shared == nullptr)
        return nullptr;

    // Held while it moves: taking it from a shared element's pointer must not free it.
    wrapped->addReference();

    // Only a shared source is emptied here; for a plain element this method has no access to the
    // pointer that holds it.
    if (sourceShared != nullptr)
        sourceShared->content.release();

    shared->content.set (wrapped, true);
    // Given back only after the new pointer has taken the element; any earlier, the count could
    // reach zero during the move.
    wrapped->releaseReference (false);

    // Label and colour come from source, not from wrapped: for a shared source they are the old
    // wrapper's, and the content keeps its own.
    shared->label.setValue (source.label.get());
    source.colorLabel.copyTo (shared->colorLabel);
    return shared;
}

//==============================================================================
bool DocumentToReferenceElement::isSecret (zek::Object& source)
{
    return isSecret() || dynamic_cast<SceneDocument*> (&source) != nullptr;
}

bool DocumentToReferenceElement::canConvertTyped (Document& document)
{
    return findReferenceClass (document.getFileContentClass()) != nullptr;
}

bool DocumentToReferenceElement::convertTyped (zek::ExecutionContext&, Document& document, zek::ObjectOwnedPointer& target)
{
    auto* referenceClass = findReferenceClass (document.getFileContentClass());
    // Owned here until target takes it, so an early return frees it. Null stands for a missing
    // class as well as a failed creation.
    std::unique_ptr<zek::Object> reference (referenceClass != nullptr ? referenceClass->createObject() : nullptr);

    if (reference == nullptr)
        return false;

    // The parent is set before the address is filled in, so the referencer already has its place
    // in the tree by then.
    reference->setParent (&target);

    // Only the first ElementReferencer among the variables is set up. Without one, the reference
    // still goes into target, with no address set.
    for (int i = 0; i < reference->getNumVariables(); ++i)
    {
        if (auto* referencer = dynamic_cast<ElementReferencer*> (reference->getVariable (i)))
        {
            referencer->shared.setValue (false);
            referencer->address.setFile (&document);
            break;
        }
    }

    target.set (reference.release(), true);
    return true;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (SharedElement)
PALVO_DEFINE_STATIC_CLASS (ElementToSharedElement)
PALVO_DEFINE_STATIC_CLASS (DocumentToReferenceElement)

SharedElementClass::SharedElementClass() : CppClassOf ({ "ExposableTool", false, { { "visualizable", "true" } }, {} }) {}

// The name "content" ties several places together: the parameter here, the main value, the
// variable's type expression and the class attribute read by getContentClass. Rename them
// together.
SharedElementClassGenerator::SharedElementClassGenerator()
    : DescribedGeneratedClassGenerator ("content",
                                        { [] () -> zek::Class* { return palvo::SharedElementClass::getInstance(); },
                                          [] () -> zek::Object* { return new SharedElement(); },
                                          { { "mainValue", "\"content\"" } },
                                          // "content" is the parameter, substituted when the expression is resolved.
                                          { ZEK_VARIABLE (SharedElement, content, "OwnedPointer(content)", false) } })
{
}

// The pointed classes in this expression must agree with what convertTyped accepts and produces:
// an Element in, a SharedElement out.
ElementToSharedElementClass::ElementToSharedElementClass()
    : CppClassOf ({ "OwnedPointerConverter({sourcePointed=Element, targetPointed=SharedElement})", false })
{
}

DocumentToReferenceElementClass::DocumentToReferenceElementClass()
    : CppClassOf ({ "Converter({source=Document,target=OwnedPointer(Element)})", false })
{
}

} // namespace palvo
