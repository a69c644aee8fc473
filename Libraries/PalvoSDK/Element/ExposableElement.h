#pragma once

#include "Zek/Atomic/Boolean.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace palvo
{

//==============================================================================
/**
    What an element that can be exposed offers: the `expose` switch (true from construction) and the
    object it exposes, which the referencers of its element publish as a variable of their own. Used
    on the thread that owns the element's tree.
*/
class ExposableElementInterface
{
public:
    ExposableElementInterface() : expose (true) {}
    virtual ~ExposableElementInterface() = default;

    /** Whether the element is exposed. The element that implements the interface is its parent. */
    zek::Boolean expose;

    /** The object the element exposes (owned by the element). */
    virtual zek::Object* getExposedObject() = 0;
    /** The value object of an exposed parameter; none here. */
    virtual zek::Object* getExposedValue()          { return nullptr; }

    /** Whether an exposable element held by parent shows its `expose` switch: only in an owned
        vector whose element class declares a variable "expose". */
    static bool isExposeSwitchShownIn (const zek::Object* parent)
    {
        auto* vector = dynamic_cast<const zek::ObjectOwnedVector*> (parent);
        auto* itemClass = vector != nullptr ? vector->getElementClass() : nullptr;
        return itemClass != nullptr && itemClass->getVariableDeclaration ("expose") != nullptr;
    }
};

/** An element (ElementType: Element, Tool...) that can be exposed. Its `expose` switch is shown only
    where the element stands in a list of exposable items; other variables follow the object model's
    rule. Abstract until getExposedObject is given. */
template <class ElementType>
class ExposableElement : public ElementType,
                         public ExposableElementInterface
{
public:
    ExposableElement()                              { expose.setParent (this); }

    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override
    {
        if (&variable != &expose)
            return ElementType::isVariableVisible (variable, declarator);

        return isExposeSwitchShownIn (this->getParent());
    }
};

} // namespace palvo
