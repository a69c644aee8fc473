/*
 * Lets one element stand in for another, either by sharing the referenced element itself or by
 * keeping a private copy in a local space. The address resolves to a target. From there preload
 * counts this reference as a user of the target's document or duplicates the target, and
 * postUpdate drives the copy frame by frame. The target's exposed tools and its timeline transport
 * are mirrored as dynamic variables, which are declared from the target but bound to whichever
 * element is shown. Access to that element goes through an acquire and release pair whose busy
 * mark stops a reference that leads back to itself. Changes to the address, the sharing mode or
 * the reload trigger rebuild this state, and binding is put off to the next postUpdate.
 */
#include "PalvoSDK/Element/ElementReferencer.h"

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/File.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Animation/MainAnimationOwnedPointer.h"
#include "PalvoSDK/Tool/Animation/TimelineCue.h"
#include "PalvoSDK/Tool/Bank.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Container/DynamicVariableDeclarator.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/ExecutionContext.h"

namespace palvo
{

namespace
{
    /** How deep banks inside banks are walked when their items are declared. */
    constexpr int maxBankNesting = 32;

    /** The exposable side of item, or null when it has none. */
    ExposableElementInterface* asExposable (const Element& item)
    {
        return dynamic_cast<ExposableElementInterface*> (const_cast<Element*> (&item));
    }

    // An item with no exposable side counts as not exposed.
    bool isExposed (const Element& item)
    {
        auto* exposable = asExposable (item);
        return exposable != nullptr && exposable->expose.getValue();
    }

    // Banks are transparent: their entries are declared in their place, at whatever level they
    // sit, and the bank itself gives no variable. Tools start at depth 0, so banks at depths 0 to
    // 31 are opened and one at depth 32 is passed over, which also ends the walk if banks contain
    // each other.
    void declareExposedItem (zek::DynamicVariableDeclarator& declarator, Element& item, int depth)
    {
        if (auto* bank = dynamic_cast<Bank*> (&item))
        {
            if (depth >= maxBankNesting)
                return;

            auto& entries = bank->getEntries();

            for (int i = 0; i < entries.getNumElements(); ++i)
                if (auto* entry = dynamic_cast<Element*> (entries.getElement (i)))
                    declareExposedItem (declarator, *entry, depth + 1);

            return;
        }

        // Inactive items get no variable even when their expose flag is set.
        if (! isExposed (item) || item.activation.getValue() == zek::ActivationState::inactive)
            return;

        auto* exposable = asExposable (item);

        // An item can be exposed and still have no object to offer, in which case nothing is
        // declared for it.
        if (auto* exposed = exposable->getExposedObject())
            declarator.declare (item.getName(), *exposed, exposable->getExposedValue(), {});
    }

    /** The timeline cue held by element's visible `mainAnimation`, or null. */
    TimelineCue* findMainTimelineCue (Element& element)
    {
        // The cast gives null both when the element has no such variable and when the variable is
        // of another type, so the test below covers both.
        auto* pointer = dynamic_cast<zek::ObjectOwnedPointer*> (element.findVariable ("mainAnimation"));
        zek::IgnoreVariableDependenciesDeclarator ignore;

        if (pointer == nullptr || ! element.isVariableVisible (*pointer, ignore))
            return nullptr;

        return dynamic_cast<TimelineCue*> (pointer->get());
    }

    /** The document that holds element: its parent when that is one, else the nearest one above. */
    Document* findHoldingDocument (const zek::Object& element)
    {
        // The search starts at the parent, so an element that is itself a document is not its own
        // holder.
        for (auto* owner = element.getParent(); owner != nullptr; owner = owner->getParent())
            if (auto* document = dynamic_cast<Document*> (owner))
                return document;

        return nullptr;
    }

    /** The dynamic variable's name as the referenced element names the item it mirrors. */
    juce::String getMirroredName (zek::DynamicVariable& variable)
    {
        return variable.getIdentifier();
    }
}

//==============================================================================
zek::Class* ElementReferencerDynamicVariableVector::computeClass()
{
    return ElementReferencerDynamicVariableVectorClass::getInstance();
}

// Reads the target rather than the local copy, so the list of variables does not depend on a copy
// having been made. The names declared here are the keys by which findExposedObject later finds
// the matching objects, so the two must use the same names.
void ElementReferencerDynamicVariableVector::declareDynamicVariables (zek::DynamicVariableDeclarator& declarator)
{
    auto* referencer = dynamic_cast<ElementReferencer*> (getParent());
    auto* target = referencer != nullptr ? dynamic_cast<AnnotatedElement*> (referencer->acquireReferencedElement (true)) : nullptr;

    if (target == nullptr)
    {
        if (referencer != nullptr)
            referencer->releaseReferencedElement();

        return;
    }

    // The transport comes first, ahead of the tools, under a fixed name that findExposedObject
    // treats specially.
    if (auto* cue = findMainTimelineCue (*target))
        declarator.declare ("transport", cue->transport, nullptr, {});

    for (int i = 0; i < target->tools.getNumElements(); ++i)
        if (auto* tool = dynamic_cast<Element*> (target->tools.getElement (i)))
            declareExposedItem (declarator, *tool, 0);

    referencer->releaseReferencedElement();
}

//==============================================================================
zek::Class* findReferenceClass (zek::Class* cls)
{
    // Reference element classes are named after the class they show.
    const juce::String prefix ("Reference");

    // A class's base chain is short; the bound only guards against a broken registry.
    for (int depth = 0; cls != nullptr && depth < 256; ++depth, cls = cls->getBaseClass())
    {
        // For a class Foo derived from Bar this looks up "ReferenceFoo", then "ReferenceBar". An
        // abstract match does not end the walk, so the nearest base class with a concrete
        // reference class wins. A null class gives null.
        auto* found = zek::findClass (prefix + cls->getClassExpressionText());

        if (found != nullptr && ! found->isAbstract())
            return found;
    }

    return nullptr;
}

//==============================================================================
ElementReferencer::ElementReferencer()
{
    // The dynamic variable list finds its referencer through getParent, so without this link it
    // would declare nothing.
    for (auto* variable : std::initializer_list<zek::Object*> { &shared, &reloadInstance, &address, &dynamicVariables })
        variable->setParent (this);

    localSpace.setParent (this);
    referencedDocument.setParent (this);
}

ElementReferencer::~ElementReferencer()
{
    // Observation ends before the members are taken down, so that their teardown does not call
    // back into an object being destroyed.
    detachFromAll();
    invalidator.clearDependencies();

    // Balances the addGraphicsUser made in setReferencedDocument. A count left behind would make
    // the document look in use to the references that remain.
    if (auto* document = getReferencedDocument())
        document->removeGraphicsUser();

    localSpace.clearLocalSpace();
}

// The element class is an attribute of this object's own class, so it is known even while the
// address has no target. Null when the attribute is not set.
zek::Class* ElementReferencer::getElementClass() const
{
    auto* cls = const_cast<ElementReferencer&> (*this).getClass();
    return cls != nullptr ? cls->getClassAttribute ("element", nullptr) : nullptr;
}

// The document is held weakly and may disappear before this reference does, so callers must expect
// null.
Document* ElementReferencer::getReferencedDocument() const
{
    return dynamic_cast<Document*> (const_cast<zek::ObjectWeakPointer&> (referencedDocument).get());
}

// The walk begins with this object itself, then climbs the parents and compares by identity. A
// copy of an ancestor is therefore not recognised as that ancestor.
bool ElementReferencer::liesInside (const zek::Object& element) const
{
    for (auto* object = static_cast<const zek::Object*> (this); object != nullptr; object = object->getParent())
        if (object == &element)
            return true;

    return false;
}

//==============================================================================
Element* ElementReferencer::acquireReferencedElement (bool useTarget)
{
    // Being asked again while the element is still held means the reference has led back to
    // itself. The request is refused and the cycle is remembered for checkStatus to report.
    if (busy)
    {
        cycleDetected = true;
        return nullptr;
    }

    Element* element = useTarget ? address.getTarget() : localSpace.getRootElement();

    // The mark is set for a non-null result alone, so a caller that gets null from a free
    // referencer has nothing to release. A caller that gets an element must release it on each
    // path out, or later requests will be refused as cycles.
    if (element != nullptr)
        busy = true;

    return element;
}

bool ElementReferencer::activate()
{
    if (auto* element = acquireReferencedElement (shared.getValue()))
    {
        element->setActivationState (zek::ActivationState::active);
        releaseReferencedElement();
    }

    // Set even when there is no element yet, because a copy made later takes its activation from
    // this flag.
    active = true;
    return true;
}

void ElementReferencer::deactivate()
{
    // A shared target lives for its other users: only the last user of its document switches it off.
    auto* document = getReferencedDocument();
    // This reference is itself counted, so 1 means nobody else shows the document. With two users
    // the count is 2 and the target stays on. A shared target inside the same document has no
    // referenced document here, so it is left on as well.
    const auto lastUser = document != nullptr && document->numGraphicsUsers.getValue() == 1;

    if (! shared.getValue() || lastUser)
    {
        if (auto* element = acquireReferencedElement (shared.getValue()))
        {
            element->setActivationState (zek::ActivationState::inactive);
            releaseReferencedElement();
        }
    }

    active = false;
}

bool ElementReferencer::preload()
{
    if (shared.getValue())
        updateReferencedDocument();
    else
        reloadLocalInstance();

    // Binding follows the loading step because an unshared reference links its variables to
    // objects inside the copy.
    bindDynamicVariables();
    // From here on, handleReferenceChange reloads the instance or document by itself. Before this
    // it only refreshes the variables.
    loaded = true;
    return true;
}

void ElementReferencer::unload()
{
    setReferencedDocument (nullptr);
    unloadLocalInstance();
    loaded = false;
}

// Counts the referencers above this one and leaves this one out. Each level of copied references
// adds one, which is what reloadLocalInstance compares with its limit.
int ElementReferencer::countEnclosingReferencers() const
{
    int count = 0;

    for (auto* owner = getParent(); owner != nullptr; owner = owner->getParent())
        if (dynamic_cast<const ElementReferencer*> (owner) != nullptr)
            ++count;

    return count;
}

void ElementReferencer::setReferencedDocument (Document* document)
{
    auto* old = getReferencedDocument();

    // Setting the same document again must leave its user count alone, so that each reference
    // counts at most once.
    if (old == document)
        return;

    if (old != nullptr)
        old->removeGraphicsUser();

    if (document != nullptr)
        document->addGraphicsUser();

    referencedDocument.set (document, true);
}

// Replaces the local copy with a fresh duplicate of the target. When the target is missing,
// encloses this reference or is nested too deep, no new copy is set and the local space stays as
// it was.
void ElementReferencer::reloadLocalInstance()
{
    auto* target = acquireReferencedElement (true);

    if (target == nullptr)
        return;

    // Copying an ancestor would copy this reference along with it, and that copy would want to
    // copy the ancestor again.
    if (! liesInside (*target))
    {
        // Copies that hold references to each other would copy one another without end, one
        // level deeper with each copy.
        if (countEnclosingReferencers() >= maxLocalInstanceNesting)
            cycleDetected = true;
        else if (auto* copy = Element::duplicateElement (*target, this))
            localSpace.setRootElement (copy, dynamic_cast<zek::ObjectSpace*> (getSpace()),
                                       active ? LocalElementObjectSpace::Activation::active
                                              : LocalElementObjectSpace::Activation::inactive);
    }

    releaseReferencedElement();
}

void ElementReferencer::unloadLocalInstance()
{
    if (localSpace.hasRootElement())
        localSpace.clearLocalSpace();
}

// The wanted document stays null for an unshared reference, an internal one or one without a
// target. Passing that null on gives up the document used so far, so this also serves to leave
// sharing mode.
void ElementReferencer::updateReferencedDocument()
{
    Document* wanted = nullptr;
    auto* target = address.getTarget();

    if (shared.getValue() && address.location.getValue() == ElementReferenceLocation::external && target != nullptr)
        wanted = findHoldingDocument (*target);

    if (wanted == getReferencedDocument())
        return;

    // The first user brings the target to its own activation state, while later users leave it as
    // they find it. The count has to be read before setReferencedDocument raises it. The target is
    // not null here, since a wanted document was found from it.
    if (wanted != nullptr && wanted->numGraphicsUsers.getValue() == 0)
        target->setActivationState (active ? zek::ActivationState::active : zek::ActivationState::inactive);

    setReferencedDocument (wanted);
}

//==============================================================================
void ElementReferencer::postUpdate (FrameInformation& frame)
{
    // Several changes between two frames lead to a single binding. The flag is cleared afterwards,
    // so a request raised by the binding itself does not cause another one in each following
    // frame.
    if (needsRebind)
    {
        bindDynamicVariables();
        needsRebind = false;
    }

    address.resolveTarget();

    // A shared target is not updated from here. Only a local copy is driven by this reference.
    if (shared.getValue() || ! active)
        return;

    if (auto* instance = localSpace.getRootElement())
    {
        instance->update (frame);
    }
    else
    {
        // The copy can be missing because its target was not available earlier, so the attempt is
        // repeated on each call until one exists. A copy made here is bound and updated from the
        // next call on.
        reloadLocalInstance();
        needsRebind = true;
    }
}

juce::int64 ElementReferencer::computeChangeCount()
{
    // Tested before acquiring, because a refused acquire would record a cycle. A count that comes
    // back round to this reference ends with 1 instead.
    if (busy)
        return 1;

    auto* element = acquireReferencedElement (shared.getValue());

    if (element == nullptr)
        return 1;

    // With 4 activation changes and an element count of 7 the result is 12. The element stays
    // acquired while its own count is computed, so a path back to this reference stops at the test
    // above.
    const auto count = element->activation.getNumChanges() + element->getChangeCount() + 1;
    releaseReferencedElement();
    return count;
}

//==============================================================================
zek::Object* ElementReferencer::findExposedObject (zek::DynamicVariable& variable, Element& element)
{
    const auto name = getMirroredName (variable);

    // This name is reserved for the cue: when there is no timeline cue the answer is null, and
    // tools are not searched for it.
    if (name == "transport")
    {
        auto* cue = findMainTimelineCue (element);
        return cue != nullptr ? &cue->transport : nullptr;
    }

    auto* annotated = dynamic_cast<AnnotatedElement*> (&element);

    if (annotated == nullptr)
        return nullptr;

    // A tool directly in the element wins over a bank entry of the same name. Its answer is final
    // even when it exposes a null object.
    if (auto* tool = dynamic_cast<ExposableTool*> (annotated->findToolByName (name)))
        return tool->getExposedObject();

    for (int i = 0; i < annotated->tools.getNumElements(); ++i)
    {
        auto* bank = dynamic_cast<Bank*> (annotated->tools.getElement (i));

        if (bank == nullptr)
            continue;

        auto& entries = bank->getEntries();

        for (int j = 0; j < entries.getNumElements(); ++j)
            if (auto* item = dynamic_cast<Element*> (entries.getElement (j)); item != nullptr && isExposed (*item) && item->getName() == name)
                return asExposable (*item)->getExposedObject();
    }

    return nullptr;
}

// Connects each dynamic variable to the object of the same name in the shown element, which is the
// target when shared and the copy otherwise.
void ElementReferencer::bindDynamicVariables()
{
    auto* element = acquireReferencedElement (shared.getValue());

    if (element == nullptr)
    {
        // With nothing to show, the links are dropped so that no variable keeps pointing into an
        // element that is gone.
        for (int i = 0; i < dynamicVariables.getNumElements(); ++i)
            if (auto* variable = dynamicVariables.getTypedElement (i))
                variable->setLink (nullptr, false);

        return;
    }

    for (int i = 0; i < dynamicVariables.getNumElements(); ++i)
    {
        auto* variable = dynamicVariables.getTypedElement (i);
        auto* exposed = variable != nullptr ? findExposedObject (*variable, *element) : nullptr;

        // A variable without a counterpart is skipped and keeps the link it had.
        if (exposed == nullptr)
            continue;

        auto* exposedPointer = dynamic_cast<zek::ObjectOwnedPointer*> (exposed);
        auto* pointedClass = exposedPointer != nullptr ? exposedPointer->getTargetClass() : nullptr;

        // An exposed slot that holds an element is not linked. It is given a small reference
        // element instead, so that the copy displays the element chosen here without a second
        // duplicate being made.
        if (! shared.getValue() && pointedClass != nullptr && pointedClass->inheritsFrom (Element::getStaticClass()))
        {
            // The copy shows, through a shared reference, the element this reference's own value holds.
            auto* referenceClass = findReferenceClass (pointedClass);
            auto* ownValue = dynamic_cast<zek::ObjectOwnedPointer*> (variable->getValue());

            if (referenceClass == nullptr || ownValue == nullptr)
                continue;

            auto* reference = referenceClass->createObject();
            auto* inner = reference != nullptr ? dynamic_cast<ElementReferencer*> (reference->getVariableOfClass (ElementReferencer::getStaticClass())) : nullptr;

            if (inner == nullptr)
            {
                // Nothing has taken the new object over yet, so it must be destroyed here.
                if (reference != nullptr)
                    reference->destroy();

                continue;
            }

            // The reference is switched to sharing and given its address before it enters the
            // copy, so it is complete by the time the copy can see it.
            inner->shared.setValue (true);
            inner->address.setElementPointer (ownValue);
            exposedPointer->set (reference, true);
            continue;
        }

        variable->setLink (exposed, true);
    }

    releaseReferencedElement();
}

// The variables are rebuilt first, then the watched lists, since a change of tools may have added
// or removed banks.
void ElementReferencer::refreshDynamicVariables()
{
    dynamicVariables.updateDynamicVariables();
    declareDynamicVariableDependencies();
}

void ElementReferencer::declareDynamicVariableDependencies()
{
    invalidator.clearDependencies();
    auto* target = dynamic_cast<AnnotatedElement*> (acquireReferencedElement (true));

    if (target == nullptr)
    {
        if (busy)
            releaseReferencedElement();

        return;
    }

    // Both the tool list and the entries of its banks are watched, since an item added to either
    // can bring a new exposed variable.
    invalidator.declare (target->tools);

    for (int i = 0; i < target->tools.getNumElements(); ++i)
        if (auto* bank = dynamic_cast<Bank*> (target->tools.getElement (i)))
            invalidator.declare (bank->getEntries());

    releaseReferencedElement();
}

void ElementReferencer::DynamicVariablesInvalidator::objectChanged (zek::Object& object, zek::Object& changedObject)
{
    // A change deeper down, such as a value inside one tool, does not alter which variables exist,
    // so notifications about other objects are ignored.
    if (&object == &changedObject)
        referencer.dynamicVariables.updateDynamicVariables();
}

void ElementReferencer::objectChanged (zek::Object& object, zek::Object& changedObject)
{
    if (&object == &changedObject)
        refreshDynamicVariables();
}

//==============================================================================
void ElementReferencer::reloadExternalFile()
{
    address.registerAsFileUser();

    // A document nobody shows drops its unsaved edits and opens its file again; a file in use is
    // only read again, so that those showing it keep it.
    if (auto* file = address.file.getFile (true))
    {
        auto* document = dynamic_cast<Document*> (file);

        // A file that is not a document has no user count to consult and takes the plain reload.
        if (document != nullptr && document->numGraphicsUsers.getValue() <= 0)
            document->discardChanges();
        else
            file->reload (false);
    }
}

// The order matters: the address is resolved first because the later steps read its target, old
// views are detached before new ones are attached, and the old copy is removed before another is
// made. In sharing mode no copy follows, so switching to it leaves the local space empty.
void ElementReferencer::handleReferenceChange (zek::Object& changedObject)
{
    address.resolveTarget();

    detachFromAll();

    if (auto* target = acquireReferencedElement (true))
    {
        if (auto* annotated = dynamic_cast<AnnotatedElement*> (target))
            zek::View::attach (annotated->tools);

        if (auto* mainAnimation = target->getVariableOfClass (MainAnimationOwnedPointer::getStaticClass()))
            zek::View::attach (*mainAnimation);

        releaseReferencedElement();
    }

    refreshDynamicVariables();
    unloadLocalInstance();

    if (loaded)
    {
        updateReferencedDocument();

        if (! shared.getValue())
        {
            // Only the reload trigger reads the file again. A changed address or sharing mode
            // works with the content already loaded.
            if (&changedObject == &reloadInstance && address.location.getValue() == ElementReferenceLocation::external)
            {
                reloadExternalFile();
                address.resolveTarget();    // a file read again holds a new content
            }

            reloadLocalInstance();
        }
    }

    needsRebind = true;
}

void ElementReferencer::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Handling a change writes to this object's own variables, which would call this method again.
    // The mark lets the outer call finish without nesting.
    if (isRunningInRenderingService() && (getFlags() & Element::reentrancyMark) != Element::reentrancyMark)
    {
        setFlag (Element::reentrancyMark, true);

        if (&changedObject == &address.target || &changedObject == &reloadInstance || &changedObject == &shared)
            handleReferenceChange (changedObject);
        else if (invalidator.getObservedObjects().empty())
            declareDynamicVariableDependencies();
        else if (&changedObject == &dynamicVariables)
            needsRebind = true;

        setFlag (Element::reentrancyMark, false);
    }

    // Runs in all cases, including nested calls and those outside the rendering service, so the
    // base class misses no change.
    zek::Object::variableChanged (variable, changedObject);
}

bool ElementReferencer::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    const auto editable = zek::Object::isVariableEditable (variable, declarator);

    if (&variable != &shared || ! editable)
        return editable;

    // Sharing has to be allowed by the reference class that fits the element. An element class
    // that is unknown or has no reference class makes the switch read-only.
    auto* referenceClass = findReferenceClass (getElementClass());

    if (referenceClass == nullptr || ! referenceClass->getBooleanAttribute ("canShareReferences", false))
        return false;

    // An external target can be shared only through a document, since that is where the users are
    // counted.
    if (address.location.getValue() == ElementReferenceLocation::external)
        return dynamic_cast<Document*> (const_cast<FileReference&> (address.file).getFile (true)) != nullptr;

    return true;
}

//==============================================================================
zek::Object* ElementReferencer::findIntensityVariable() const
{
    for (int i = 0; i < dynamicVariables.getNumElements(); ++i)
    {
        auto* variable = dynamicVariables.getTypedElement (i);
        auto* value = variable != nullptr ? variable->getValue() : nullptr;

        // Both the type and the name must fit, so a percentage with another name is passed over.
        // The first match in list order is returned, and letter case does not matter.
        if (dynamic_cast<zek::Percentage*> (value) != nullptr)
        {
            const auto name = variable->getIdentifier();

            if (name.equalsIgnoreCase ("intensity") || name.equalsIgnoreCase ("opacity"))
                return value;
        }
    }

    return nullptr;
}

CueTransport* ElementReferencer::findCueTransport() const
{
    for (int i = 0; i < dynamicVariables.getNumElements(); ++i)
        if (auto* variable = dynamicVariables.getTypedElement (i))
            if (auto* transport = dynamic_cast<CueTransport*> (variable->getValue()))
                return transport;

    return nullptr;
}

juce::String ElementReferencer::toString() const
{
    const auto text = address.toString();
    // An address shown as Lamp gives [[Lamp]] when shared and [Lamp] for a local copy.
    return shared.getValue() ? "[[" + text + "]]" : "[" + text + "]";
}

// Stops at the first problem found, so the order of the tests decides which message is shown. File
// existence is looked up only when checkFile is set.
bool ElementReferencer::checkStatus (zek::SuccessStatus& status, bool checkFile)
{
    const auto fail = [&status] (juce::int64 state, const juce::String& text)
    {
        status.set (state, text);
        // The warning about shared parameters leaves through here too, so false does not always
        // mean an error. The state stored in the status tells them apart.
        return false;
    };

    auto& self = *this;
    auto* owner = findAncestorOfClass (Element::getStaticClass());
    // An unresolved target counts as an error only while the enclosing element is active. Until
    // then just a reference with no address at all is reported.
    const auto ownerActive = owner != nullptr && static_cast<Element*> (owner)->isActive();

    switch (address.location.getValue())
    {
        case ElementReferenceLocation::external:
            if (address.file.getPath().isEmpty())
                return fail (zek::SuccessState::error, "No selected file");

            if (checkFile && address.file.getFile (false) == nullptr)
                return fail (zek::SuccessState::error, "Could not find file " + address.file.getPath());

            break;

        case ElementReferenceLocation::internalIndirect:
            if (self.address.elementPointer.get() == nullptr && self.address.elementPointer.isAddressEmpty())
                return fail (zek::SuccessState::error, "Unspecified reference");

            if (ownerActive && self.address.elementPointer.get() == nullptr)
                return fail (zek::SuccessState::error, "Could not find target element");

            if (ownerActive && address.getTarget() == nullptr)
                return fail (zek::SuccessState::error, "Could not find reference target");

            break;

        case ElementReferenceLocation::internalDirect:
            if (self.address.directPointer.get() == nullptr)
                return fail (zek::SuccessState::error, "No direct pointer!");

            // The pointer may be set while the address has not resolved it yet, which is reported
            // separately from a missing pointer.
            if (auto* target = address.getTarget(); target == nullptr)
                return fail (zek::SuccessState::error, "Direct pointer not propagated!");
            else if (liesInside (*target))
                return fail (zek::SuccessState::error, "Cannot reference an ancestor of this");

            break;

        default:
            break;
    }

    if (cycleDetected)
    {
        // Reported once per detection: the flag comes back only if a later acquire or copy runs
        // into the cycle again.
        cycleDetected = false;
        return fail (zek::SuccessState::error, "Cyclic reference dependencies");
    }

    if (shared.getValue() && dynamicVariables.getNumElements() > 0)
        return fail (zek::SuccessState::warning, "Parameters are shared across all shared references");

    return true;
}

//==============================================================================
ReferencerClassGenerator::ReferencerClassGenerator()
    : DescribedGeneratedClassGenerator ("element",
                                        { [] () -> zek::Class* { return palvo::ElementReferencerClass::getInstance(); },
                                          [] () -> zek::Object* { return new ElementReferencer(); },
                                          { { "friendlyNameExpression", "\"Reference to %1\"" } },
                                          { ZEK_VARIABLE (ElementReferencer, address, "ElementAddress(element)", false),
                                            ZEK_VARIABLE (ElementReferencer, dynamicVariables, "ElementReferencerDynamicVariableVector", false) } })
{
}

PALVO_DEFINE_STATIC_CLASS (ElementReferencerDynamicVariableVector)
PALVO_DEFINE_STATIC_CLASS (ElementReferencer)

ElementReferencerDynamicVariableVectorClass::ElementReferencerDynamicVariableVectorClass()
    : CppClassOf ({ "DynamicVariableVector", false, {}, {} })
{
}

// Declares only what all references have in common. The address type depends on the element class,
// so address and dynamicVariables are added by ReferencerClassGenerator to each class it
// generates.
ElementReferencerClass::ElementReferencerClass()
    : CppClassOf ({ "Object", false, { { "friendlyName", "\"Reference\"" } },
                    { ZEK_VARIABLE (ElementReferencer, shared, "Boolean", false, { { "advanced", "true" } }),
                      ZEK_VARIABLE (ElementReferencer, reloadInstance, "Trigger", false, { { "advanced", "true" } }) } })
{
}

} // namespace palvo
