/*
 * Sends a parameter's value to the variables it is connected to. A change seen on the rendering
 * service merely sets a pending mark; the next post-update runs the value through the modifiers
 * into the targets and clears the mark. The same modifier chain yields the output class against
 * which checkStatus tests the targets. The target class and the constant modifier are known here
 * by class name alone, so their variables `target` and `value` are looked up by name and cast
 * before use.
 */
#include "PalvoSDK/Tool/Parameter.h"

#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/StaticClass.h"
#include "Graphics/Type/Vector3d.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

namespace
{
    /** The class name of the targets that addTarget makes, and of the modifier that sets a constant:
        both come from plug-in libraries. */

    zek::Object* findVariableObject (const zek::Object& object, const char* name)
    {
        return object.findVariable (name);
    }

    /** The constant a "SetConstantLinkModifier" holds in its `value`, or null. */
    zek::Object* findConstant (const LinkModifier& modifier)
    {
        // The class is compared by name first, because a modifier of another class may have a
        // `value` of its own that is no constant.
        if (modifier.getClassName() != pluginClassNames::setConstantLinkModifier)
            return nullptr;

        // A missing variable and one of another type both end as null through the cast.
        auto* pointer = dynamic_cast<zek::ObjectOwnedPointer*> (findVariableObject (modifier, "value"));
        return pointer != nullptr ? pointer->get() : nullptr;
    }

    /** Sets the re-entrancy mark of a const object for the scope; answers whether it was clear. */
    class ReentrancyScope
    {
    public:
        explicit ReentrancyScope (const zek::Object& o) : object (const_cast<zek::Object&> (o))
        {
            // A nested scope finds the mark already set and keeps `entered` false, which tells the
            // caller to take the short way out.
            entered = ! object.hasFlag (Element::reentrancyMark);

            if (entered)
                object.setFlag (Element::reentrancyMark, true);
        }

        ~ReentrancyScope()
        {
            // The mark is cleared by the scope that set it. If a nested scope cleared it, the
            // outer one would lose its guard while still running.
            if (entered)
                object.setFlag (Element::reentrancyMark, false);
        }

        ReentrancyScope (const ReentrancyScope&) = delete;
        ReentrancyScope& operator= (const ReentrancyScope&) = delete;

        bool entered = false;

    private:
        zek::Object& object;
    };
}

//==============================================================================
Parameter::Parameter()
{
    // `value` is not in this list: it is empty until setClass creates its object and passes this
    // parameter along.
    for (auto* variable : std::initializer_list<zek::Object*> { &modifiers, &targets, &applyNow })
        variable->setParent (this);
}

Parameter::~Parameter() = default;

zek::Object* Parameter::getTargetObject (const LinkTarget& target)
{
    auto* pointer = dynamic_cast<zek::ObjectWeakPointer*> (findVariableObject (target, "target"));
    return pointer != nullptr ? pointer->get() : nullptr;
}

LinkTarget* Parameter::addTarget (zek::Object& object)
{
    auto* cls = zek::findClass (pluginClassNames::parameterLinkTarget);
    // Null is passed down this chain, so the single test below covers a class that is not
    // registered, a failed creation, an object that is no LinkTarget and a target without a weak
    // pointer.
    auto* made = cls != nullptr ? cls->createObject (nullptr) : nullptr;
    auto* target = dynamic_cast<LinkTarget*> (made);
    auto* pointer = target != nullptr ? dynamic_cast<zek::ObjectWeakPointer*> (target->findVariable ("target")) : nullptr;

    if (pointer == nullptr)
    {
        // A class of that name that is no link target with a weak pointer `target` is of no use.
        if (made != nullptr)
        {
            // Nobody owns the new object yet, so taking one reference and giving it back deletes
            // it.
            made->addReference();
            made->releaseReference();
        }

        return nullptr;
    }

    // The pointer is set before the target joins the list, so the append's notification finds a
    // target that is already connected.
    pointer->set (&object, true);
    targets.append (target, true);
    return target;
}

void Parameter::removeTarget (const zek::Object& object)
{
    for (int i = 0; i < targets.getNumElements(); ++i)
    {
        if (auto* target = targets.getTypedElement (i); target != nullptr && getTargetObject (*target) == &object)
        {
            // Returning right after the removal keeps the loop from going on with shifted indices;
            // a second target driving the same object stays.
            targets.removeAt (i, true);
            return;
        }
    }
}

bool Parameter::hasTarget (const zek::Object& object) const
{
    for (int i = 0; i < targets.getNumElements(); ++i)
        if (auto* target = targets.getTypedElement (i); target != nullptr && getTargetObject (*target) == &object)
            return true;

    return false;
}

zek::Class* Parameter::getOutputClass()
{
    if (value.isEmpty())
        return nullptr;

    // The call needs a status to write to, but here a refusal is told by the null class alone.
    zek::SuccessStatus discarded;
    return computeOutputClass (modifiers, value.getValueClass(), discarded);
}

void Parameter::applyPendingValue()
{
    if (! pending)
        return;

    if (auto* held = value.get())
        propagate (*held, modifiers, targets);

    // Cleared after the sending, so a mark set while the value is being sent is dropped and causes
    // no second send. It is also cleared when there is no value.
    pending = false;
}

//==============================================================================
void Parameter::setClass (zek::Class* newClass)
{
    ExposableElement<Element>::setClass (newClass);

    // The first class to name a value class gives the parameter its value; a later one keeps it, so
    // that what refers to the value object stays valid.
    if (value.isEmpty() && newClass != nullptr)
        if (auto* valueClass = newClass->getClassAttribute ("value", nullptr))
            value.createIfEmpty (valueClass, this);
}

bool Parameter::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name == "actions")
        return importer.importObject (modifiers);

    // Older documents held the value through an owned pointer: one of the value's own class is read
    // into the value as a plain value.
    if (name == "value" && ! value.isEmpty() && isRunningInRenderingService()
         && importer.getStateType() == zek::State::Type::ownedPointer)
    {
        auto* pointed = importer.getCurrentState()->getOwnedStatePointer();

        // A pointed object of a different class does not qualify and falls through to the ordinary
        // load below.
        if (pointed != nullptr && pointed->getClassWithLegacyNames() == value.getValueClass())
        {
            // The uids are cleared on a clone, which leaves the importer's own state as it was.
            auto plain = zek::State::cloneWithUidKey (*pointed, 0);
            plain->clearUids();
            importer.pushState (plain);
            // The result is held back so that the pushed state is popped whether or not the load
            // succeeded.
            const auto loaded = ExposableElement<Element>::loadVariable (importer, name);
            importer.popState();
            return loaded;
        }
    }

    return ExposableElement<Element>::loadVariable (importer, name);
}

void Parameter::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (isRunningInRenderingService())
    {
        auto* held = value.get();
        const bool valueOrTargets = (held != nullptr && changedObject.isDescendantOf (*held, false)) || &changedObject == &targets;

        // Value and target changes made while loading do not mark the parameter, so opening a
        // document sends nothing by itself; `applyNow` marks it at any time.
        if ((valueOrTargets && isLoaded()) || &changedObject == &applyNow)
            pending = true;
    }

    ExposableElement<Element>::variableChanged (variable, changedObject);
}

juce::Colour Parameter::getDisplayColour() const
{
    return juce::Colour ((juce::uint8) 145, (juce::uint8) 255, (juce::uint8) 100);
}

void Parameter::renderBuiltinHelpers (GraphicsRenderer& renderer, bool enabled)
{
    auto* vector = dynamic_cast<graphics::Vector3d*> (value.get());

    HelperPen pen (renderer);

    // beginHelperDraw comes last in the test, so it is not begun for a disabled parameter or for a
    // value that is no 3D vector, and endHelperDraw below always has its counterpart.
    if (! enabled || vector == nullptr || ! pen.beginHelperDraw (colorLabel))
        return;

    pen.drawPoint (glm::vec3 ((float) vector->getXValue(), (float) vector->getYValue(), (float) vector->getZValue()), 5.0f);
    pen.endHelperDraw();
}

void Parameter::collectReferencedElements (zek::ObjectSelection& selection) const
{
    for (int i = 0; i < targets.getNumElements(); ++i)
        if (auto* target = targets.getTypedElement (i))
            target->collectReferencedElements (selection);
}

void Parameter::declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const
{
    // If the walk through the targets leads back here, the inner call skips both lists and
    // declares just the base's dependencies, which ends the recursion.
    if (const ReentrancyScope scope (*this); scope.entered)
    {
        declarator.declareDependency (const_cast<zek::OwnedVector<LinkTarget>&> (targets));

        for (int i = 0; i < targets.getNumElements(); ++i)
        {
            if (auto* target = targets.getTypedElement (i))
            {
                // The default name leaves out inactive targets and modifiers, so their activation
                // counts as a dependency as well as the lists.
                declarator.declareDependency (target->activation);
                target->declareVariableDependencies (declarator);
            }
        }

        declarator.declareDependency (const_cast<zek::OwnedVector<LinkModifier>&> (modifiers));

        for (int i = 0; i < modifiers.getNumElements(); ++i)
        {
            auto* modifier = modifiers.getTypedElement (i);

            if (modifier == nullptr)
                continue;

            declarator.declareDependency (modifier->activation);

            if (modifier->getClassName() == pluginClassNames::setConstantLinkModifier)
            {
                if (auto* pointer = dynamic_cast<zek::ObjectOwnedPointer*> (findVariableObject (*modifier, "value")))
                {
                    // The pointer covers a constant being replaced, the object below it one being
                    // edited in place; both alter the text after " = " in the default name.
                    declarator.declareDependency (*pointer);

                    if (auto* constant = pointer->get())
                        declarator.declareDependency (*constant);
                }
            }
        }
    }

    ExposableElement<Element>::declareVariableDependencies (declarator);
}

void Parameter::postUpdate (FrameInformation& frame)
{
    ExposableElement<Element>::postUpdate (frame);
    applyPendingValue();
}

bool Parameter::checkStatus (zek::SuccessStatus& status)
{
    // The base reports into a separate status, so the caller's is written here on failure only;
    // otherwise checkTargets fills it.
    zek::SuccessStatus fresh;

    if (! ExposableElement<Element>::checkStatus (fresh))
    {
        status.set (fresh.getState(), fresh.getMessage());
        return false;
    }

    // A class means the modifiers accept the value, and the targets are then checked against their
    // output, not against the value's own class.
    if (auto* outputClass = computeOutputClass (modifiers, value.getValueClass(), fresh))
        return checkTargets (targets, status, outputClass);

    status.set (fresh.getState(), fresh.getMessage());
    return false;
}

juce::String Parameter::getDefaultName() const
{
    const ReentrancyScope scope (*this);

    // Describing a target may ask for this parameter's name again; the inner call then answers
    // with the base's default name instead of recursing.
    if (! scope.entered)
        return ExposableElement<Element>::getDefaultName();

    zek::ObjectSelection connected;

    for (int i = 0; i < targets.getNumElements(); ++i)
        if (auto* target = targets.getTypedElement (i); target != nullptr && isNotInactiveElement (*target))
            connected.add (target, false, true);

    juce::String text;

    if (connected.isEmpty())
    {
        auto* valueClass = value.getValueClass();
        // An unconnected Parameter(Percentage) reads "<Disconnected Percentage>"; without a value
        // class the text is "<Disconnected >".
        text = "<Disconnected " + (valueClass != nullptr ? valueClass->getName() : juce::String()) + ">";
    }
    else
    {
        text = connected.getDescription();
    }

    for (int i = 0; i < modifiers.getNumElements(); ++i)
    {
        auto* modifier = modifiers.getTypedElement (i);

        if (modifier == nullptr || ! isNotInactiveElement (*modifier))
            continue;

        // The first active constant ends the search: targets described as "Size" with constants 3
        // and 5 give "Size = 3".
        if (auto* constant = findConstant (*modifier))
            return text + " = " + constant->toString();
    }

    return text;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (Parameter)

ParameterClass::ParameterClass()
    : CppClassOf ({ "Element", true, {},
                    { ZEK_VARIABLE (Parameter, modifiers, "OwnedVector(LinkModifier)", false),
                      ZEK_VARIABLE (Parameter, targets, "OwnedVector(LinkTarget)", false),
                      ZEK_VARIABLE (Parameter, applyNow, "Trigger", false, { { "advanced", "true" } }),
                      ZEK_VARIABLE (Parameter, expose, "Boolean", false, { { "default", "true" } }) } })
{
}

// The accessor of `value` returns the held object, not its holder, so it gives null until setClass
// has created the value.
ParameterClassGenerator::ParameterClassGenerator()
    : DescribedGeneratedClassGenerator ("value",
                                        { [] () -> zek::Class* { return ParameterClass::getInstance(); },
                                          [] () -> zek::Object* { return new palvo::Parameter(); },
                                          { { "mainValue", "\"value\"" } },
                                          // "value" is the parameter, substituted when the expression is resolved.
                                          { zek::VariableSpec { "value", "value",
                                                                [] (zek::Object& o) -> zek::Object* { return static_cast<palvo::Parameter&> (o).value.get(); } } } })
{
}

} // namespace palvo
