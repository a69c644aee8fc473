/*
 * Gives an element tree a private object space and ties it to an engine. Setting a root links the
 * fallback space, installs the root and then attaches it; clearLocalSpace undoes these steps in
 * the opposite order. The destructor only clears, so an owner that needs the root detached calls
 * clearLocalSpace first.
 */
#include "PalvoSDK/Element/LocalElementObjectSpace.h"

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ExecutionContext.h"

namespace palvo
{

LocalElementObjectSpace::~LocalElementObjectSpace()
{
    clear();
}

void LocalElementObjectSpace::setRootElement (zek::Object* root, zek::ObjectSpace* dataSpace, Activation activation)
{
    if (dataSpace != nullptr)
    {
        // A space must not become its own fallback, so passing this very space leaves it with
        // none.
        setParentSpace (dataSpace == this ? nullptr : dataSpace);
    }
    else if (auto* owner = getParent())
    {
        // The owner may hold this space as a variable: a search from it can find this very space.
        if (auto* found = zek::ObjectSpace::findObjectSpace (*owner, getSpaceName()); found != nullptr && found != this)
            setParentSpace (found);
    }

    auto& context = zek::getCurrentExecutionContext();
    auto* element = dynamic_cast<Element*> (root);

    {
        zek::ScopedExecutionSection section (context, "LocalElementObjectSpace callInitializeObject");

        // The activation is set before the root is installed and attached, so the element is
        // already in the requested state when attachToEngine runs.
        if (element != nullptr)
            element->activation.setValue (activation == Activation::active ? zek::ActivationState::active
                                                                           : zek::ActivationState::inactive);

        setRootObject (root, false);
    }

    {
        zek::ScopedExecutionSection section (context, "LocalElementObjectSpace callPreloadAndActivate");

        if (element != nullptr)
            if (auto* engine = findEngine (*this))
                element->attachToEngine (engine, false);
    }
}

void LocalElementObjectSpace::clearLocalSpace()
{
    // Detaching has to come before clear, which releases the root and leaves getRootElement
    // nothing to find.
    if (auto* element = getRootElement())
        element->detachFromEngine();

    clear();
    setParentSpace (nullptr);
}

Element* LocalElementObjectSpace::getRootElement() const noexcept
{
    return dynamic_cast<Element*> (getRoot());
}

PALVO_DEFINE_STATIC_CLASS (LocalElementObjectSpace)

LocalElementObjectSpaceClass::LocalElementObjectSpaceClass() : CppClassOf ({ "ObjectSpace", false, {}, {} }) {}

} // namespace palvo
