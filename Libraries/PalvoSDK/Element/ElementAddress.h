#pragma once

#include "PalvoSDK/DescribedGeneratedClass.h"
#include "PalvoSDK/File/FileReference.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"
#include "Zek/Container/DynamicVariableVector.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

class ElementReferenceLocationClass;

//==============================================================================
/** How an element address designates its element: "internalIndirect" 0 (through an owned-pointer
    variable), "internalDirect" 1 (the element itself), "external" 2 (a file). */
class ElementReferenceLocation : public zek::Enumeration
{
public:
    enum : int { internalIndirect = 0, internalDirect, external };
    explicit ElementReferenceLocation (juce::int64 initialValue = internalIndirect);

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    Designates an element: `location` and `elementPointer` (the owned-pointer variable holding it);
    the classes ElementAddress(X) that the generator "ElementAddress" makes for an element class X
    add `directPointer`, `file` and the resolved `target` (read-only), typed for X. Not animatable.
*/
class ElementAddress : public zek::Object
{
public:
    ElementAddress();

    ElementReferenceLocation location;
    zek::WeakPointer<zek::ObjectOwnedPointer> elementPointer;
    zek::ObjectWeakPointer directPointer;
    FileReference file;
    zek::ObjectWeakPointer target;

    static zek::Class* getStaticClass() noexcept;
};

/** The generator "ElementAddress" (parameter `element`, an Object class). */
class ElementAddressClassGenerator : public DescribedGeneratedClassGenerator
{
public:
    ElementAddressClassGenerator();
};

//==============================================================================
/** The exposed items of a referenced element, mirrored as dynamic variables by its referencer.
    This form declares none. */
class ElementReferencerDynamicVariableVector : public zek::DynamicVariableVector
{
public:
    void declareDynamicVariables (zek::DynamicVariableDeclarator&) override {}

    juce::String getClassName() const override      { return "ElementReferencerDynamicVariableVector"; }
    zek::Class* computeClass() override;
    static zek::Class* getStaticClass() noexcept;
};

/**
    Shows another element: `shared` (use the element itself rather than a local copy) and
    `reloadInstance` (advanced); the classes Referencer(X) add the element's `address`
    (ElementAddress(X)) and its mirrored items, `dynamicVariables`. Named "Reference"; Referencer(X)
    is "Reference to " and X's name.
*/
class ElementReferencer : public zek::Object
{
public:
    ElementReferencer();

    zek::Boolean shared;
    zek::Trigger reloadInstance;
    ElementAddress address;
    ElementReferencerDynamicVariableVector dynamicVariables;

    static zek::Class* getStaticClass() noexcept;
};

/** The generator "Referencer" (parameter `element`, an Object class). */
class ReferencerClassGenerator : public DescribedGeneratedClassGenerator
{
public:
    ReferencerClassGenerator();
};

//==============================================================================
/** The meta-class "ElementReferenceLocation": its elements, in value order, with no labels. */
class ElementReferenceLocationClass : public zek::EnumerationClassOf<ElementReferenceLocation, ElementReferenceLocationClass>
{ public: ElementReferenceLocationClass(); };
/** The meta-class "ElementReferencerDynamicVariableVector". */
class ElementReferencerDynamicVariableVectorClass : public zek::CppClassOf<ElementReferencerDynamicVariableVector, ElementReferencerDynamicVariableVectorClass>
{ public: ElementReferencerDynamicVariableVectorClass(); };
/** The meta-class "ElementAddress". */
class ElementAddressClass : public zek::CppClassOf<ElementAddress, ElementAddressClass>
{ public: ElementAddressClass(); };
/** The meta-class "ElementReferencer". */
class ElementReferencerClass : public zek::CppClassOf<ElementReferencer, ElementReferencerClass>
{ public: ElementReferencerClass(); };

} // namespace palvo
