#pragma once

#include "PalvoSDK/Element/Element.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

class HelpersHost;
class ShapeList;

//==============================================================================
/**
    An element that reworks a shape list: the items of the `modifiers` of shape generators and
    renderers, applied in order, each one's output the next one's input. The content of a "shm"
    document. Abstract: each kind makes its list (apply), which it owns. The element it works for
    (the shape layer) is given by setTargetElement.

    Rendering thread.
*/
class ShapeModifier : public AnnotatedElement
{
public:
    ShapeModifier();
    ~ShapeModifier() override;

    /** The list made of list, owned by the modifier (or list itself). */
    virtual ShapeList* apply (ShapeList* list) = 0;
    /** Stores the element the modifier works for. */
    virtual void setTargetElement (Element* element);
    /** Lets host record this modifier's helpers. */
    virtual void registerHelpers (HelpersHost& host);

    /** The element given to setTargetElement (null when none, or gone). */
    Element* getTargetElement()                     { return targetElement.get(); }

    /** Opaque (120, 200, 140). */
    juce::Colour getDisplayColour() const override;
    bool isRenderable() const override              { return true; }

    static zek::Class* getStaticClass() noexcept;

private:
    zek::WeakPointer<Element> targetElement;
};

/** list through each active modifier of modifiers in order; a modifier that makes no list leaves
    its input to the next one. */
ShapeList* applyShapeModifiers (ShapeList* list, zek::OwnedVector<ShapeModifier>& modifiers);

/** The meta-class "ShapeModifier": abstract, base "AnnotatedElement", documentExtension "shm". */
class ShapeModifierClass : public zek::CppClassOf<ShapeModifier, ShapeModifierClass>
{ public: ShapeModifierClass(); };

} // namespace palvo
