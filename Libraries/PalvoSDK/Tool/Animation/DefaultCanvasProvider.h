#pragma once

#include "PalvoSDK/Type/Canvas.h"
#include "Zek/Atomic/Trigger.h"

namespace palvo
{

//==============================================================================
/**
    An element base (Base is an element class) that is also a canvas provider for the elements below
    it: its canvas queries forward to the nearest canvas provider above it, asked for this element as
    the child, and answer none without one. Derived classes answer some children themselves and
    forward the rest through these defaults. Not a reflected class of its own: the class of an object
    is that of Base's derived class. `canvasChanged` is the trigger of the canvas-provider interface,
    an undeclared child. Used on the thread that updates its elements.
*/
template <class Base>
class DefaultCanvasProvider : public Base,
                              public CanvasProvider
{
public:
    DefaultCanvasProvider()                         { canvasChanged.setParent (this); }

    /** Trigged when the canvas this provider gives its children changes. */
    zek::Trigger canvasChanged;

    /** The canvas of the nearest canvas provider above this element, asked for this element. */
    Canvas* getCanvasOfChild (zek::Object&) override
    {
        if (auto* parent = findParentCanvasProvider (*this, -1))
            return parent->getCanvasOfChild (*this);

        return nullptr;
    }

    /** The second canvas, likewise forwarded. */
    Canvas* getSecondCanvasOfChild (zek::Object&) override
    {
        if (auto* parent = findParentCanvasProvider (*this, -1))
            return parent->getSecondCanvasOfChild (*this);

        return nullptr;
    }

    zek::Trigger* getCanvasChangedTrigger() override            { return &canvasChanged; }
};

} // namespace palvo
