/*
 * Holds a reference to an annotated element that can be designated through an owned pointer
 * holding it, directly, or through a file whose content it is. `location` says which of these
 * counts, and resolveTarget turns the designation into `target`, which getTarget hands out without
 * resolving again. Changes to the designating variables arrive in variableChanged, while a new
 * element in the observed owned pointer arrives in objectChanged; both keep `target` up to date.
 * Loading translates older stored forms, and saving with default values omitted leaves out the
 * designations that `location` does not select.
 */
#include "PalvoSDK/Element/ElementAddress.h"

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/SharedElement.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

namespace palvo
{

ElementReferenceLocation::ElementReferenceLocation (juce::int64 initialValue)
    : Enumeration (ElementReferenceLocationClass::getInstance(), initialValue)
{
}

//==============================================================================
AnnotatedElement* getAddressableElement (zek::ObjectOwnedPointer& pointer)
{
    auto* pointee = pointer.get();

    // A pointee whose destruction has begun counts as none, so it is not taken as a target while
    // its pointer still holds it.
    if (pointee == nullptr || pointee->hasFlag (zek::Object::dying))
        return nullptr;

    return dynamic_cast<AnnotatedElement*> (pointee);
}

namespace
{
    /** The shared element that owns pointer: its parent when that is one, else the nearest one above. */
    SharedElement* findOwningSharedElement (const zek::Object& pointer)
    {
        for (auto* owner = pointer.getParent(); owner != nullptr; owner = owner->getParent())
            if (auto* shared = dynamic_cast<SharedElement*> (owner))
                return shared;

        return nullptr;
    }
}

//==============================================================================
ElementAddress::ElementAddress()
{
    // observedElementPointer is left out: it is no declared variable, only the record of what the
    // view is attached to.
    for (auto* variable : std::initializer_list<zek::Object*> { &location, &elementPointer, &directPointer, &file, &target })
        variable->setParent (this);
}

ElementAddress::~ElementAddress()
{
    // The view may still be attached to an owned pointer that outlives this address; without
    // detaching, that pointer would go on notifying a destroyed object.
    detachFromAll();
}

AnnotatedElement* ElementAddress::getTarget()
{
    return dynamic_cast<AnnotatedElement*> (target.get());
}

// The competing designations are emptied first and `location` is written last, so that a resolve
// set off by its change reads the new pointer and not the previous one.
void ElementAddress::setElementPointer (zek::ObjectOwnedPointer* pointer)
{
    file.clear();
    elementPointer.set (pointer, true);
    directPointer.set (nullptr, true);
    location.setValue (ElementReferenceLocation::internalIndirect);
}

void ElementAddress::setDirectPointer (AnnotatedElement* element)
{
    file.clear();
    elementPointer.set (nullptr, true);
    directPointer.set (element, true);
    location.setValue (ElementReferenceLocation::internalDirect);
}

// The two pointers keep their values: with an external location resolveTarget does not read
// directPointer, and it moves elementPointer to the document's content itself.
void ElementAddress::setFile (File* newFile)
{
    file.setFile (newFile);
    location.setValue (ElementReferenceLocation::external);
}

void ElementAddress::setFilePath (const juce::String& path)
{
    file.setPath (path);
    location.setValue (ElementReferenceLocation::external);
}

void ElementAddress::setTargetElement (zek::Object* element)
{
    // Writing only a differing element lets resolveTarget run repeatedly without a write to
    // `target` each time.
    if (target.get() != element)
        target.set (element, true);
}

void ElementAddress::resolveTarget()
{
    switch (location.getValue())
    {
        case ElementReferenceLocation::external:
        {
            auto* designated = file.getFile (true);

            if (auto* document = dynamic_cast<Document*> (designated))
            {
                // Following the document's content is no edit of the user's.
                const zek::VolatileTransactionScope scope (elementPointer);

                // This takes two steps. While elementPointer designates something else, it is only
                // moved to the document's content variable; on the rendering service that change
                // makes observeElementPointer attach to the variable, so later content changes
                // reach objectChanged. Once the pointer is already there, a resolve takes the
                // element directly.
                if (elementPointer.get() == &document->content)
                    setTargetElement (getAddressableElement (document->content));
                else
                    elementPointer.set (&document->content, true);
            }

            else if (auto* dataFile = dynamic_cast<DataFile*> (designated))
            {
                // No owned pointer is involved for a data file, so elementPointer stays untouched;
                // content that is not an annotated element gives a null target.
                setTargetElement (dynamic_cast<AnnotatedElement*> (dataFile->getContent()));
            }

            // Any other kind of file (or none) leaves the target as it was.
            break;
        }

        case ElementReferenceLocation::internalIndirect:
        {
            auto* pointer = elementPointer.get();
            // Unlike an external location without a usable file, an unset pointer here clears the
            // target.
            setTargetElement (pointer != nullptr ? getAddressableElement (*pointer) : nullptr);
            break;
        }

        case ElementReferenceLocation::internalDirect:
            setTargetElement (dynamic_cast<AnnotatedElement*> (directPointer.get()));
            break;

        default:
            break;
    }
}

// Changes made during a silent update leave `target` alone. attachVariables calls resolveTarget
// directly, so this test does not hold it back.
void ElementAddress::resolveUnlessSilent()
{
    if (! isInSilentUpdate())
        resolveTarget();
}

void ElementAddress::registerAsFileUser()
{
    file.updateUser();
}

// Keeps the view attached to the owned pointer that elementPointer designates. When it moves from
// A to B, A is detached, B is recorded and then B is attached; when it becomes null, A is detached
// and nothing replaces it.
void ElementAddress::observeElementPointer()
{
    auto* now = elementPointer.get();
    auto* observed = dynamic_cast<zek::ObjectOwnedPointer*> (observedElementPointer.get());

    if (now == observed)
        return;

    if (observed != nullptr)
        zek::View::detach (*observed);

    // Recorded before attaching, because objectChanged compares the sender with this record and
    // would ignore a notification that came during the attachment.
    observedElementPointer.set (now, true);

    if (now != nullptr)
        zek::View::attach (*now, true);
}

void ElementAddress::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // The test is on the reference's inner `file`, not on the reference as a whole, so a change
    // reported for another of its variables matches no branch here.
    if (&changedObject == &file.file)
    {
        if (isRunningInRenderingService())
            registerAsFileUser();

        resolveUnlessSilent();
    }
    else if (&changedObject == &location || &changedObject == &directPointer)
    {
        resolveUnlessSilent();
    }
    else if (&changedObject == &elementPointer)
    {
        // The new pointer is not resolved here: the view moves to it, and objectChanged updates
        // `target` when that pointer reports a change.
        if (isRunningInRenderingService())
            observeElementPointer();
    }

    zek::Object::variableChanged (variable, changedObject);
}

void ElementAddress::objectChanged (zek::Object& object, zek::Object& changedObject)
{
    // Only a change of the pointer itself matters, not one somewhere inside the element it holds.
    if (&changedObject != &object || hasFlag (zek::Object::dying))
        return;

    // A notification from a pointer that is no longer observed is ignored; when nothing is
    // observed, the comparison with null fails as well.
    if (auto* observed = dynamic_cast<zek::ObjectOwnedPointer*> (observedElementPointer.get()); observed == &changedObject)
        setTargetElement (getAddressableElement (*observed));
}

void ElementAddress::attachVariables()
{
    // A file left over under an internal location is not registered as used.
    if (isRunningInRenderingService() && location.getValue() == ElementReferenceLocation::external)
        registerAsFileUser();

    zek::Object::attachVariables();
    // Resolved whatever the silent state, which catches up on changes that resolveUnlessSilent
    // passed over.
    resolveTarget();
}

bool ElementAddress::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    const auto editable = zek::Object::isVariableEditable (variable, declarator);

    // `target` is derived by resolveTarget, so an edit would be overwritten by a later resolve.
    if (&variable == &target)
        return false;

    if (&variable == &elementPointer || &variable == &file)
    {
        // The answer depends on `location`, so this is declared even when the result is false.
        // With an external location, for example, `file` follows the base rule and elementPointer
        // is refused; directPointer and `location` itself get the base answer in every case.
        declarator.declareDependency (const_cast<ElementReferenceLocation&> (location));
        const auto wanted = &variable == &elementPointer ? ElementReferenceLocation::internalIndirect
                                                         : ElementReferenceLocation::external;
        return editable && location.getValue() == wanted;
    }

    return editable;
}

void ElementAddress::exportVariable (zek::ObjectExporter& exporter, int index) const
{
    // A designation that `location` does not select is skipped even when it is set. An external
    // address thus writes its `file`, but not the elementPointer that resolveTarget moved to the
    // document's content.
    if (exporter.hasFlag (zek::ObjectExporter::omitDefaultValues))
    {
        auto* variable = const_cast<ElementAddress&> (*this).getVariable (index);
        const auto kind = location.getValue();

        if ((variable == &elementPointer && kind != ElementReferenceLocation::internalIndirect)
            || (variable == &file && kind != ElementReferenceLocation::external)
            || (variable == &directPointer && kind != ElementReferenceLocation::internalDirect))
            return;
    }

    zek::Object::exportVariable (exporter, index);
}

// The steps build on one another: "Standard Pack/Bank/Point Renderer/Simple Points.3dr" first
// becomes "Standard Pack/Modules/3D/Renderer/Point/Simple Points.3dr", then "Standard
// Pack/Modules/Renderer/Point/Simple Points.3dr". Paths that match nothing come back unchanged.
juce::String ElementAddress::upgradeLegacyPackPath (const juce::String& path)
{
    static const juce::String renderers3d ("Standard Pack/Modules/3D/Renderer/");
    auto result = path;

    if (result == "Standard Pack/Bank/Point Renderer/Simple Points.3dr"
        || result == "Standard Pack/Presets/3D/Renderer/Point/Simple Points.3dr")
        result = renderers3d + "Point/Simple Points.3dr";

    if (result == "Standard Pack/Bank/Surface Renderer/Diffuse.3dr"
        || result == "Standard Pack/Presets/3D/Renderer/Surface/Diffuse.3dr")
        result = renderers3d + "Surface/Diffuse.3dr";

    if (result == "Standard Pack/Bank/Line Renderer/Wireframe.3dr")
        result = renderers3d + "Line/Wireframe.3dr";

    // Has to come last, since the replacements above produce this prefix; paths stored with it
    // already are converted too.
    if (result.startsWith (renderers3d))
        result = result.replace (renderers3d, "Standard Pack/Modules/Renderer/");

    return result;
}

bool ElementAddress::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    const auto stored = importer.getCurrentState();
    // Loads through the base class with the rewritten state on top, so the rewriting is not
    // entered again. The state is popped on failure as well, which leaves the importer where the
    // caller had it.
    const auto loadRewritten = [&] (const zek::StatePtr& rewritten)
    {
        importer.pushState (rewritten);
        const auto loaded = zek::Object::loadVariable (importer, name);
        importer.popState();
        return loaded;
    };
    const auto isVariables = stored != nullptr && stored->getType() == zek::State::Type::variables;

    if (name == "elementPointer" && isVariables && stored->getNumVariables() == 3)
    {
        // Older documents designated the content of a document by its variable "value".
        if (const auto& path = stored->getVariableValue (2);
            path != nullptr && path->getType() == zek::State::Type::string && path->getString() == "value")
        {
            auto rewritten = zek::makeState (*stored);
            rewritten->setVariableValue (2, zek::makeState ("content"));
            return loadRewritten (rewritten);
        }
    }

    if (name == "file" && isVariables)
    {
        if (auto storedPath = stored->findVariableValue ("path"); storedPath != nullptr && storedPath->getType() == zek::State::Type::string)
        {
            const auto text = storedPath->getString();

            // A path of exactly maxStoredPathLength characters is still accepted; a longer one is
            // reported and `file` is not loaded.
            if (text.length() > maxStoredPathLength)
            {
                importer.reportError ("ElementAddress::loadVariable", "File path longer than "
                                                                      + juce::String (maxStoredPathLength) + " characters");
                return false;
            }

            auto rewritten = zek::makeState (*stored);
            rewritten->setVariableValue (rewritten->indexOfVariable ("path"), zek::makeState (upgradeLegacyPackPath (text)));
            return loadRewritten (rewritten);
        }
    }

    if (name == "location" && stored != nullptr && stored->getType() == zek::State::Type::string)
    {
        juce::String text;

        if (! importer.readString (text))
            return false;

        // "internal" is not among the names the enumeration declares, so it is translated here;
        // other texts go on to the base class.
        if (text == "internal")
        {
            location.setValue (ElementReferenceLocation::internalIndirect);
            return true;
        }
    }

    return zek::Object::loadVariable (importer, name);
}

// An external address is named by its file alone, even when its target is resolved. Otherwise a
// shared element that owns the designated pointer gives the name, ahead of the target's own name.
juce::String ElementAddress::toString() const
{
    auto& self = const_cast<ElementAddress&> (*this);

    if (location.getValue() == ElementReferenceLocation::external)
        return file.getFileName();

    if (auto* pointer = self.elementPointer.get())
    {
        if (auto* shared = findOwningSharedElement (*pointer))
        {
            // Naming the shared element may come back here (a reference inside the element it shows).
            if ((getFlags() & Element::reentrancyMark) == Element::reentrancyMark)
                return "CYCLE ERROR";

            self.setFlag (Element::reentrancyMark, true);
            const auto name = shared->getName();
            // The mark must span only the getName call: left set, it would make the next call
            // report a cycle.
            self.setFlag (Element::reentrancyMark, false);
            return name;
        }
    }

    if (auto* element = self.target.get())
        return element->getName();

    return "<detached>";
}

// Declares the variables whose class depends on the parameter; `location` and elementPointer do
// not, and are declared in ElementAddressClass.
ElementAddressClassGenerator::ElementAddressClassGenerator()
    : DescribedGeneratedClassGenerator ("element",
                                        { [] () -> zek::Class* { return palvo::ElementAddressClass::getInstance(); },
                                          [] () -> zek::Object* { return new ElementAddress(); },
                                          {},
                                          // "element" is the parameter, substituted when the expression is resolved.
                                          { ZEK_VARIABLE (ElementAddress, directPointer, "WeakPointer(element)", false),
                                            ZEK_VARIABLE (ElementAddress, file, "FileReference(element)", false),
                                            ZEK_VARIABLE (ElementAddress, target, "WeakPointer(element)", true) } })
{
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (ElementReferenceLocation)
PALVO_DEFINE_STATIC_CLASS (ElementAddress)

ElementReferenceLocationClass::ElementReferenceLocationClass()
{
    addElement ("internalIndirect", {}, ElementReferenceLocation::internalIndirect);
    addElement ("internalDirect", {}, ElementReferenceLocation::internalDirect);
    addElement ("external", {}, ElementReferenceLocation::external);
}

ElementAddressClass::ElementAddressClass()
    : CppClassOf ({ "Object", false, { { "animatable", "false" } },
                    { ZEK_VARIABLE (ElementAddress, location, "ElementReferenceLocation", false),
                      ZEK_VARIABLE (ElementAddress, elementPointer, "WeakPointer(ObjectOwnedPointer)", false) } })
{
}

} // namespace palvo
