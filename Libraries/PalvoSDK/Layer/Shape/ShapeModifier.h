#pragma once

#include "PalvoSDK/Element/Element.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <glm/vec2.hpp>

namespace palvo
{

class HelpersHost;
class ShapeList;

//==============================================================================
/**
    An element that reworks a shape list: the items of the `modifiers` of shape generators and
    renderers, applied in order, each one's output the next one's input. The content of a "shm"
    document. Abstract: each kind makes its list (modifyShapes), which it owns.

    Rendering thread.
*/
class ShapeModifier : public AnnotatedElement
{
public:
    ShapeModifier();
    ~ShapeModifier() override;

    /** The list made of source for a canvas of canvasResolution pixels, owned by the modifier (or
        source itself); null when it cannot make one. */
    virtual ShapeList* modifyShapes (ShapeList& source, glm::vec2 canvasResolution) = 0;

    /** Stores the element the modifier works for (the shape layer). */
    virtual void setTargetElement (Element* element);
    /** Records the modifier's helpers on host. */
    virtual void registerHelpers (HelpersHost& host);
    /** The element set last, or null. */
    Element* getTargetElement() noexcept            { return targetElement.get(); }

    /** Opaque (120, 200, 140). */
    juce::Colour getDisplayColour() const override;
    bool isRenderable() const override              { return true; }

    /** list through each active modifier of modifiers in order; a modifier that makes no list leaves
        its input to the next one. */
    static ShapeList* applyShapeModifiers (zek::OwnedVector<ShapeModifier>& modifiers, ShapeList& list, glm::vec2 canvasResolution);

    static zek::Class* getStaticClass() noexcept;

private:
    zek::WeakPointer<Element> targetElement;
};

/** list through each active modifier of modifiers, in order. */
ShapeList* applyShapeModifiers (ShapeList* list, zek::OwnedVector<ShapeModifier>& modifiers);

/** The meta-class "ShapeModifier": abstract, base "AnnotatedElement", documentExtension "shm". */
class ShapeModifierClass : public zek::CppClassOf<ShapeModifier, ShapeModifierClass>
{ public: ShapeModifierClass(); };

} // namespace palvo
