/*
 * Builds the object that travels with a drag, from one object or a selection plus modifier flags,
 * and recovers it on the drop side. The ModifierKeys overloads reduce the keys to raw flags.
 */
#include "Flox/Core/DragDescription.h"

namespace flox
{

DragDescription::DragDescription() = default;

DragDescription::DragDescription (zek::ObjectSelection& selection, int flags)
    : modifierFlags (flags)
{
    // Entries whose object is gone are null and are left out.
    for (auto* object : selection.getObjects())
        if (object != nullptr)
            objects.add (object, false);
}

DragDescription::~DragDescription() = default;

DragDescription::Ptr DragDescription::create (zek::Object& object, int flags)
{
    Ptr description (new DragDescription());
    description->objects.add (&object, false);
    description->modifierFlags = flags;
    return description;
}

DragDescription::Ptr DragDescription::create (zek::ObjectSelection& selection, const juce::ModifierKeys& modifiers)
{
    return Ptr (new DragDescription (selection, modifiers.getRawFlags()));
}

DragDescription::Ptr DragDescription::create (zek::Object& object, const juce::ModifierKeys& modifiers)
{
    return create (object, modifiers.getRawFlags());
}

DragDescription::Ptr DragDescription::createFromSource (const juce::DragAndDropTarget::SourceDetails& source)
{
    // A drag that carries another kind of object, or none, gives null here.
    Ptr description (dynamic_cast<DragDescription*> (source.description.getObject()));

    // The description is shared, so everyone holding it sees the new flags.
    if (description != nullptr)
        description->modifierFlags = juce::ModifierKeys::currentModifiers.getRawFlags();

    return description;
}

} // namespace flox
