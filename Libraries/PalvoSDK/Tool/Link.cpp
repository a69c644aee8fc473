/*
 * Carries values from a source, through chains of modifiers, into one or more targets. A link bank
 * passes device control events to the sources of its active links and, after each update,
 * evaluates the active links marked pending. Evaluating a link reads the source value, runs the
 * source's chain once per target, then lets each target run its own chain and convert the result
 * to its own class before storing it. Modifiers keep working objects between runs, so the order of
 * steps inside a run matters. The status checks walk the same chains with classes instead of
 * values, to report a mismatch before any value flows.
 */
#include "PalvoSDK/Tool/Link.h"

#include "PalvoSDK/Engine/Device/ControlEventMessage.h"
#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/LinkValueHolder.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Network/Message.h"

namespace palvo
{

//==============================================================================
bool isActiveElement (const Element& element) noexcept
{
    return element.activation.getValue() == zek::ActivationState::active;
}

// Wider than isActiveElement: an element whose activation is requested but not yet complete also
// passes. Code that runs elements uses this test, while class checks and neighbour lookups use the
// strict one.
bool isNotInactiveElement (const Element& element) noexcept
{
    const auto state = element.activation.getValue();
    return state == zek::ActivationState::active || state == zek::ActivationState::activationRequested;
}

namespace
{
    bool isActiveModifier (const zek::Object* object)
    {
        // dynamic_cast gives null both for a null entry and for an object that is not an Element,
        // so both count as not active.
        auto* element = dynamic_cast<const Element*> (object);
        return element != nullptr && isActiveElement (*element);
    }

    /** Whether no modifier of the chain would run: the chain then stands aside. */
    bool allInactive (const zek::OwnedVector<LinkModifier>& chain)
    {
        return countNotInactive (chain) == 0;
    }
}

LinkModifier* nextActive (const zek::OwnedVector<LinkModifier>& chain, int index)
{
    // A chain of one has no neighbours, so the answer is null whatever the index, even for -1.
    if (chain.getNumElements() < 2)
        return nullptr;

    // The search starts after index and a negative index is clamped to the start. In a chain of
    // active, inactive, active, index 0 skips element 1 and returns element 2.
    for (int i = juce::jmax (0, index + 1); i < chain.getNumElements(); ++i)
        if (isActiveModifier (chain.getElement (i)))
            return chain.getTypedElement (i);

    return nullptr;
}

LinkModifier* previousActive (const zek::OwnedVector<LinkModifier>& chain, int index)
{
    if (chain.getNumElements() < 2)
        return nullptr;

    // The index is capped at the chain length before stepping back, so index 5 in a chain of 3
    // starts at element 2, and index 0 starts at -1 and finds nothing.
    for (int i = juce::jmin (index, chain.getNumElements()) - 1; i >= 0; --i)
        if (isActiveModifier (chain.getElement (i)))
            return chain.getTypedElement (i);

    return nullptr;
}

// Null entries and entries that are not Elements are left out of the count. Zero is what makes
// allInactive true, and callers then bypass the chain.
int countNotInactive (const zek::OwnedVector<LinkModifier>& chain)
{
    int count = 0;

    for (auto* object : chain.getElements())
        if (auto* element = dynamic_cast<const Element*> (object); element != nullptr && isNotInactiveElement (*element))
            ++count;

    return count;
}

// Follows the class of a value through the active modifiers without running them. With no active
// modifier the input class comes back unchanged. A null result means the chain has no usable
// output, and status holds the reason when a modifier was refused its input.
zek::Class* computeOutputClass (const zek::OwnedVector<LinkModifier>& chain, zek::Class* inputClass, zek::SuccessStatus& status)
{
    auto* current = inputClass;

    for (int i = 0; i < chain.getNumElements(); ++i)
    {
        auto* modifier = chain.getTypedElement (i);

        if (modifier == nullptr || ! isActiveElement (*modifier))
            continue;

        // Current can be null from the start or because the modifier before gave no output class.
        // It is tested only when a modifier needs it, so a null from the last modifier is returned
        // without an error being set here.
        if (current == nullptr)
        {
            status.setError ("Modifier " + modifier->getName() + " does not have any input.");
            return nullptr;
        }

        if (! modifier->acceptsInput (current))
        {
            status.setError ("Modifier " + modifier->getName() + " does not support inputs of type " + current->getName());
            return nullptr;
        }

        current = modifier->getOutputClass (current);
    }

    return current;
}

// Runs the chain on real values, each modifier reading its predecessor's output. A false return
// means a step failed and the later ones did not run. A chain with nothing to run returns true and
// leaves finalOutput as it was, which is why callers test allInactive first.
bool applyModifiers (const zek::OwnedVector<LinkModifier>& chain, zek::Object& input, zek::ObjectOwnedPointer& finalOutput)
{
    for (int i = 0; i < chain.getNumElements(); ++i)
    {
        auto* modifier = chain.getTypedElement (i);

        if (modifier == nullptr || ! isNotInactiveElement (*modifier))
            continue;

        // The first modifier reads the caller's input. With A active, B inactive and C active, C
        // finds A by stepping back over B and reads A's output.
        auto* modifierInput = &input;

        if (auto* before = previousActive (chain, i))
            modifierInput = before->output.get();

        if (modifierInput == nullptr)
            return false;

        // The result is written straight into the converted input of the next active modifier, or
        // into finalOutput when none follows. In the A, B, C case A writes into C's convertedInput
        // and C writes into finalOutput.
        auto* after = nextActive (chain, i);
        auto& nextInputHolder = after != nullptr ? after->convertedInput : finalOutput;

        if (! modifier->process (*modifierInput, nextInputHolder))
            return false;
    }

    return true;
}

//==============================================================================
void LinkHost::propagate (zek::Object& value, const zek::OwnedVector<LinkModifier>& sourceModifiers,
                          const zek::OwnedVector<LinkTarget>& targets)
{
    // Without this shortcut an idle chain would leave holder at its seed, and each target would be
    // handed back its own old value instead of the new one.
    const auto sourceChainStandsAside = allInactive (sourceModifiers);

    for (int i = 0; i < targets.getNumElements(); ++i)
    {
        auto* target = targets.getTypedElement (i);

        if (target == nullptr || ! isNotInactiveElement (*target) || target->getValueClass() == nullptr)
            continue;

        if (sourceChainStandsAside)
        {
            target->receive (value);
            continue;
        }

        // The source chain runs once per target, seeded with that target's own value, so that a
        // modifier working relative to what it drives sees the right one.
        zek::ObjectOwnedPointer holder;
        // The seed also fixes the result class: the last modifier converts its output to the class
        // of the object already in the holder. A copy is used so that the chain does not write to
        // the target's live value.
        storeCopy (holder, target->getCurrentValue());

        // If the chain fails for this target, the target is skipped and keeps its value, and the
        // loop goes on with the next one.
        if (applyModifiers (sourceModifiers, value, holder) && holder.get() != nullptr)
            target->receive (*holder.get());
    }
}

// Checks that a value of valueClass can reach each active target. It stops at the first target
// that fails, and status then describes that one. Targets that are not active are passed over, so
// a list without active targets succeeds.
bool LinkHost::checkTargets (const zek::OwnedVector<LinkTarget>& targets, zek::SuccessStatus& status, zek::Class* valueClass)
{
    for (int i = 0; i < targets.getNumElements(); ++i)
    {
        auto* target = targets.getTypedElement (i);

        if (target == nullptr || ! isActiveElement (*target))
            continue;

        auto* current = target->getCurrentValue();

        if (current == nullptr)
        {
            status.setError ("Target \"" + target->getName() + "\"  has no value");
            return false;
        }

        // A separate status keeps the chain's message apart from the caller's, which is
        // overwritten only on failure here or by the success at the end.
        zek::SuccessStatus chainStatus;
        auto* outputClass = computeOutputClass (target->modifiers, valueClass, chainStatus);

        if (outputClass == nullptr)
        {
            status.set (chainStatus.getState(), chainStatus.getMessage());
            return false;
        }

        if (target->getValueClass() == outputClass)
            continue;

        // No real value exists at this point, so the default object of the output class stands for
        // it and is asked whether it converts to what the target holds now. A class without a
        // default object fails the check.
        if (auto* defaultInstance = outputClass->getDefaultObject(); defaultInstance != nullptr && defaultInstance->isConvertibleTo (*current))
            continue;

        status.setError ("Cannot convert " + outputClass->getName() + " to " + current->getClassFriendlyName()
                         + " for target: " + target->getName());
        return false;
    }

    status.set (zek::SuccessState::success, {});
    return true;
}

//==============================================================================
LinkModifier::LinkModifier()
{
    convertedInput.setParent (this);
    previousInput.setParent (this);
    output.setParent (this);
}

LinkModifier::~LinkModifier() = default;

// Looks up the class attribute once per modifier. The separate flag lets a null answer be
// remembered too, so a modifier without the attribute does not repeat the lookup on each run.
zek::Class* LinkModifier::getDefaultInputClass()
{
    if (! defaultInputClassResolved)
    {
        if (auto* cls = getClass())
            defaultInputClassCache = cls->getClassAttribute ("defaultInputClass", nullptr);

        defaultInputClassResolved = true;
    }

    return defaultInputClassCache;
}

bool LinkModifier::acceptsInput (zek::Class* cls)
{
    if (cls == nullptr)
        return false;

    // A modifier with no default input class takes any non-null class. Otherwise the class must
    // match exactly, or its default object must be convertible to the wanted one.
    auto* wanted = getDefaultInputClass();

    if (wanted == nullptr || cls == wanted)
        return true;

    auto* instance = cls->getDefaultObject();
    return instance != nullptr && instance->isConvertibleToClass (wanted);
}

zek::Class* LinkModifier::getOutputClass (zek::Class* inputClass)
{
    // The output has the default input class when one is declared, since the input is converted to
    // it before apply. Otherwise the class passes through unchanged.
    if (auto* wanted = getDefaultInputClass())
        return wanted;

    return inputClass;
}

// Runs one modifier in a fixed order: convert the input, prepare the output object, apply, hand
// the result downstream, remember the input. Each early return comes before apply, so in those
// cases previousInput and nextInputHolder are left as they were.
bool LinkModifier::process (zek::Object& input, zek::ObjectOwnedPointer& nextInputHolder)
{
    auto* inputClass = input.getClass();

    if (! acceptsInput (inputClass))
        return false;

    auto* outputClass = getOutputClass (inputClass);
    auto* defaultClass = getDefaultInputClass() != nullptr ? getDefaultInputClass() : inputClass;

    if (outputClass == nullptr || defaultClass == nullptr)
        return false;

    auto* effectiveInput = &input;

    // When the classes already match, the input is used in place and no conversion is made.
    if (defaultClass != inputClass)
    {
        if (! convertInto (convertedInput, input, *defaultClass) || convertedInput.get() == nullptr)
            return false;

        effectiveInput = convertedInput.get();
    }

    // The output starts from the value already held downstream, converted to the output class, so
    // apply can work relative to it. Only when nothing is held yet is a new object created.
    if (auto* downstream = nextInputHolder.get())
    {
        if (! convertInto (output, *downstream, *outputClass))
            return false;
    }
    else
    {
        auto* made = outputClass->createObject (nullptr);

        if (made == nullptr)
            return false;

        output.set (made, false);
    }

    if (output.get() == nullptr)
        return false;

    // previousInput still holds the input of the last run that got as far as apply, and has to
    // stay so until this call returns.
    auto succeeded = apply (*effectiveInput, previousInput.get(), *output.get());

    if (succeeded)
    {
        // An object already in the next holder decides the class, so the result is converted to it
        // and the holder keeps its type from run to run. An empty holder receives the output
        // class.
        auto* held = nextInputHolder.get();
        auto* targetClass = held != nullptr ? held->getClass() : outputClass;
        succeeded = targetClass != nullptr && convertInto (nextInputHolder, *output.get(), *targetClass);
    }

    // The copy is taken after apply, which may compare against the previous one; convertedInput may
    // be the very holder the previous modifier just wrote, so the copy is of the value as read.
    storeCopy (previousInput, effectiveInput);
    return succeeded;
}

//==============================================================================
LinkSource::LinkSource()
{
    modifiers.setParent (this);
}

zek::Class* LinkSource::getOutputClass()
{
    // Any error message is dropped here because callers only want the class. checkStatus walks the
    // same chain with the caller's status and reports it.
    zek::SuccessStatus privateStatus;
    return computeOutputClass (modifiers, getValueClass(), privateStatus);
}

bool LinkSource::checkStatus (zek::SuccessStatus& result)
{
    if (! Element::checkStatus (result))
        return false;

    auto* valueClass = getValueClass();

    if (valueClass == nullptr)
    {
        result.setError ("Source doesn't have a type");
        return false;
    }

    // A refused input leaves its message in result, so nothing needs to be added here.
    return computeOutputClass (modifiers, valueClass, result) != nullptr;
}

bool LinkSource::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // The key "actions" fills the modifiers list. Other names go to Element.
    if (name == "actions")
        return importer.importObject (modifiers);

    return Element::loadVariable (importer, name);
}

DeviceLinkSource::DeviceLinkSource() = default;

//==============================================================================
LinkTarget::LinkTarget()
{
    modifiers.setParent (this);
    convertedValue.setParent (this);
}

LinkTarget::~LinkTarget() = default;

// Takes a value from the link, runs it through the target's own chain and stores it. setValue is
// reached only with an object converted to the target's value class. If a step fails, it is not
// called and the current value stays.
void LinkTarget::receive (zek::Object& value)
{
    auto* valueClass = getValueClass();

    if (valueClass == nullptr)
        return;

    if (allInactive (modifiers))
    {
        if (convertInto (convertedValue, value, *valueClass) && convertedValue.get() != nullptr)
            setValue (*convertedValue.get());

        return;
    }

    zek::ObjectOwnedPointer holder;
    // The chain is seeded with a copy of the current value, as in LinkHost::propagate, so the last
    // modifier sees what it is about to replace.
    storeCopy (holder, getCurrentValue());

    if (applyModifiers (modifiers, value, holder) && holder.get() != nullptr
         && convertInto (convertedValue, *holder.get(), *valueClass) && convertedValue.get() != nullptr)
        setValue (*convertedValue.get());
}

bool LinkTarget::checkStatus (zek::SuccessStatus& result)
{
    zek::SuccessStatus elementStatus;

    if (! Element::checkStatus (elementStatus))
    {
        result.set (elementStatus.getState(), elementStatus.getMessage());
        return false;
    }

    // The value is tested before the class, so a target that resolves to nothing is reported as
    // missing and not as a type problem.
    if (getCurrentValue() == nullptr)
    {
        result.setError ("Missing target");
        return false;
    }

    if (getValueClass() == nullptr)
    {
        result.setError ("Could not compute type");
        return false;
    }

    result.set (zek::SuccessState::success, {});
    return true;
}

bool LinkTarget::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name == "actions")
        return importer.importObject (modifiers);

    return Element::loadVariable (importer, name);
}

juce::Colour LinkTarget::getDisplayColour() const    { return juce::Colour ((juce::uint8) 212, (juce::uint8) 64, (juce::uint8) 90); }

DeviceLinkTarget::DeviceLinkTarget() = default;

//==============================================================================
namespace
{
    const juce::Colour linkColour ((juce::uint8) 219, (juce::uint8) 119, (juce::uint8) 219);
}

Link::Link()
{
    source.setParent (this);
    targets.setParent (this);
}

void Link::evaluate (FrameInformation& updateContext)
{
    auto* linkSource = source.get();

    if (linkSource == nullptr)
        return;

    // A null value returns before pending is cleared, so an active link in a bank is tried again
    // at the next postUpdate.
    auto* value = linkSource->getValue (updateContext);

    if (value == nullptr)
        return;

    propagate (*value, linkSource->modifiers, targets);
    pending = false;
}

bool Link::checkStatus (zek::SuccessStatus& result)
{
    if (! Element::checkStatus (result))
        return false;

    auto* linkSource = source.get();

    if (linkSource == nullptr)
    {
        result.setError ("Missing source in link");
        return false;
    }

    // The targets are checked against the class that leaves the source's chain, not the raw source
    // class. If that chain is broken the class is null, and an active target with a value then
    // fails the check.
    return checkTargets (targets, result, linkSource->getOutputClass());
}

void Link::collectReferencedElements (zek::ObjectSelection& selection) const
{
    for (int i = 0; i < targets.getNumElements(); ++i)
        if (auto* target = targets.getTypedElement (i))
            target->collectReferencedElements (selection);
}

void Link::declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const
{
    // Both the source slot and whatever the source itself depends on are declared. The const_cast
    // is there only because the declarator takes a non-const reference.
    declarator.declareDependency (const_cast<zek::OwnedPointer<LinkSource>&> (source));

    if (auto* linkSource = source.get())
        linkSource->declareVariableDependencies (declarator);

    Element::declareVariableDependencies (declarator);
}

juce::String Link::getDefaultName() const
{
    if (auto* linkSource = source.get())
        return linkSource->getName();

    return "<Link with no source>";
}

juce::Colour Link::getDisplayColour() const        { return linkColour; }

bool Link::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // Each "target" entry adds one more target to the list, so the key may occur several times. An
    // entry that reads successfully but yields no object is accepted and adds nothing.
    if (name == "target")
    {
        zek::Object* produced = nullptr;

        if (! importer.readObject (&targets, produced, LinkTarget::getStaticClass()))
            return false;

        if (produced == nullptr)
            return true;

        // Held for the test below: an object of another class is dropped with this reference.
        produced->addReference();
        const auto isTarget = dynamic_cast<LinkTarget*> (produced) != nullptr;

        if (isTarget)
            targets.append (produced, true);

        produced->releaseReference (true);
        return isTarget;
    }

    if (name == "actions")
    {
        // These modifiers belong to the source, so the source must have been loaded before this
        // key is met. Without one, loading the key fails.
        if (auto* linkSource = source.get())
            return linkSource->loadVariable (importer, name);

        return false;
    }

    return Element::loadVariable (importer, name);
}

//==============================================================================
void LinkBankDeviceView::controlEventReceived (ControlEventMessage& message)
{
    for (int i = 0; i < owner.links.getNumElements(); ++i)
    {
        auto* link = owner.links.getTypedElement (i);

        if (link == nullptr || ! isActiveElement (*link))
            continue;

        // A source without a value class is passed over, as it has no type to give a value.
        if (auto* linkSource = link->source.get(); linkSource != nullptr && linkSource->getValueClass() != nullptr)
            linkSource->receiveControlEvent (message);
    }
}

LinkBank::LinkBank() : deviceView (std::make_unique<LinkBankDeviceView> (*this))
{
    links.setParent (this);
}

LinkBank::~LinkBank()
{
    // The device view works on this bank's links through its owner, so it goes first, while the
    // links still exist. The bank's own attachment to the device list is dropped after it.
    deviceView.reset();
    zek::View::detachFromAll();
}

zek::Object* LinkBank::findDeviceList() const
{
    auto* engine = getEngine();

    if (engine == nullptr)
        engine = findElementEngine();

    return engine != nullptr ? &engine->devices : nullptr;
}

// Rebuilds the attachments from nothing, so it can be called repeatedly: removed devices are let
// go and none is attached twice. With no device list the view simply ends up detached.
void LinkBank::observeDevices()
{
    deviceView->detachFromAll();

    if (auto* list = dynamic_cast<zek::ObjectOwnedVector*> (findDeviceList()))
        for (auto* device : list->getElements())
            if (device != nullptr)
                deviceView->attach (*device);
}

bool LinkBank::preload()
{
    // The bank itself watches the list, to learn of devices coming and going, while deviceView
    // watches the single devices. The list is watched from preload to unload, the devices only
    // from activate to deactivate.
    if (auto* list = findDeviceList())
        zek::View::attach (*list);

    return true;
}

void LinkBank::unload()
{
    zek::View::detachFromAll();
}

bool LinkBank::activate()
{
    observeDevices();
    return true;
}

void LinkBank::deactivate()
{
    deviceView->detachFromAll();
}

void LinkBank::objectChanged (zek::Object& object, zek::Object&)
{
    // The list is already watched before activation, so changes can arrive while the bank is not
    // active. They can be ignored then, because activate observes the whole list anyway.
    if (isActive() && &object == findDeviceList())
        observeDevices();
}

void LinkBank::postUpdate (FrameInformation& frame)
{
    // The bank's own status is left alone: it has nothing to check each frame.
    for (int i = 0; i < links.getNumElements(); ++i)
        if (auto* link = links.getTypedElement (i); link != nullptr && isActiveElement (*link) && link->pending)
            link->evaluate (frame);
}

bool LinkBank::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name == "rules")
        return importer.importObject (links);

    return Bank::loadVariable (importer, name);
}

juce::Colour LinkBank::getDisplayColour() const    { return linkColour; }

namespace
{
    AnnotatedElement* findNearestAnnotated (const Element& element)
    {
        // The walk starts at the element itself, so an annotated element finds its own tools
        // before those of a parent.
        for (auto* e = const_cast<Element*> (&element); e != nullptr; e = e->getParentElement())
            if (auto* annotated = dynamic_cast<AnnotatedElement*> (e))
                return annotated;

        return nullptr;
    }

    template <class Fn>
    void forEachEditableLinkBank (const Element& element, Fn&& fn)
    {
        auto* annotated = findNearestAnnotated (element);

        if (annotated == nullptr)
            return;

        // Only the tools of the nearest annotated element are visited, not those further up. Banks
        // whose editable state is not active are skipped, so they are neither searched nor
        // changed.
        for (auto* tool : annotated->tools.getElements())
            if (auto* bank = dynamic_cast<LinkBank*> (tool); bank != nullptr && bank->editable.getValue() == zek::ActivationState::active)
                fn (*bank);
    }

    bool sourceRefersTo (const Link* link, const zek::Object& object)
    {
        // Null links and links without a source refer to nothing. Removal therefore keeps them in
        // the list.
        return link != nullptr && link->source.get() != nullptr && link->source->refersTo (object);
    }
}

void LinkBank::removeLinksReferringTo (Element& element, const zek::Object& object)
{
    forEachEditableLinkBank (element, [&object] (LinkBank& bank)
    {
        // The survivors are gathered first, so no index shifts during the walk: from a, b, c with
        // b matching, kept becomes a, c. A bank without a match does not have its list set again.
        std::vector<zek::Object*> kept;
        bool lost = false;

        for (int i = 0; i < bank.links.getNumElements(); ++i)
        {
            if (sourceRefersTo (bank.links.getTypedElement (i), object))
                lost = true;
            else
                kept.push_back (bank.links.getElement (i));
        }

        if (lost)
            bank.links.setElements (kept, true);
    });
}

bool LinkBank::hasLinksReferringTo (const Element& element, const zek::Object& object)
{
    bool found = false;

    forEachEditableLinkBank (element, [&] (LinkBank& bank)
    {
        // Testing found in the loop condition keeps a later link, or a later bank, from
        // overwriting a match with false.
        for (int i = 0; i < bank.links.getNumElements() && ! found; ++i)
            found = sourceRefersTo (bank.links.getTypedElement (i), object);
    });

    return found;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (LinkModifier)
PALVO_DEFINE_STATIC_CLASS (LinkSource)
PALVO_DEFINE_STATIC_CLASS (DeviceLinkSource)
PALVO_DEFINE_STATIC_CLASS (LinkTarget)
PALVO_DEFINE_STATIC_CLASS (DeviceLinkTarget)
PALVO_DEFINE_STATIC_CLASS (Link)
PALVO_DEFINE_STATIC_CLASS (LinkBank)

LinkModifierClass::LinkModifierClass() : CppClassOf ({ "Element", true, {}, {} }) {}

// Only the modifiers are declared as a variable. The class is based on Element, and
// DeviceLinkSource in turn builds on this one and adds no variables of its own.
LinkSourceClass::LinkSourceClass()
    : CppClassOf ({ "Element", true, { { "canHavePresets", "false" } },
                    { ZEK_VARIABLE (LinkSource, modifiers, "OwnedVector(LinkModifier)", false) } })
{
}

DeviceLinkSourceClass::DeviceLinkSourceClass() : CppClassOf ({ "LinkSource", true, {}, {} }) {}

LinkTargetClass::LinkTargetClass()
    : CppClassOf ({ "Element", true, { { "canHavePresets", "false" } },
                    { ZEK_VARIABLE (LinkTarget, modifiers, "OwnedVector(LinkModifier)", false) } })
{
}

DeviceLinkTargetClass::DeviceLinkTargetClass() : CppClassOf ({ "LinkTarget", true, {}, {} }) {}

// Source and targets are the declared variables. The pending flag is not among them, since it is
// only working state between postUpdate and evaluate.
LinkClass::LinkClass()
    : CppClassOf ({ "Element", false, { { "canHavePresets", "false" } },
                    { ZEK_VARIABLE (Link, source, "OwnedPointer(LinkSource)", false, { { "parametersSection", "true" } }),
                      ZEK_VARIABLE (Link, targets, "OwnedVector(LinkTarget)", false) } })
{
}

LinkBankClass::LinkBankClass()
    : CppClassOf ({ "Bank", false, { { "friendlyName", "\"Links\"" } },
                    { ZEK_VARIABLE (LinkBank, links, "OwnedVector(Link)", false, { { "parametersSection", "true" } }) } })
{
}

} // namespace palvo
