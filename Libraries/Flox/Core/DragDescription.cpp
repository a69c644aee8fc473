#include "Flox/Core/DragDescription.h"

namespace flox
{

namespace
{
    int dragKindOfModifiers (const juce::ModifierKeys& modifiers)
    {
        return modifiers.isCommandDown() ? DragDescription::copyKind : DragDescription::moveKind;
    }
}

DragDescription::DragDescription (int dragKind)
    : kind (dragKind)
{
}

DragDescription::~DragDescription() = default;

DragDescription::Ptr DragDescription::create (zek::ObjectSelection& selection, const juce::ModifierKeys& modifiers)
{
    Ptr description (new DragDescription (dragKindOfModifiers (modifiers)));

    for (int i = 0; i < selection.getNumSelected(); ++i)
        if (auto* object = selection.get (i))
            description->objects.add (object, false);

    return description;
}

DragDescription::Ptr DragDescription::create (zek::Object& object, const juce::ModifierKeys& modifiers)
{
    Ptr description (new DragDescription (dragKindOfModifiers (modifiers)));
    description->objects.add (&object, false);
    return description;
}

DragDescription::Ptr DragDescription::createFromSource (const juce::DragAndDropTarget::SourceDetails& source)
{
    return Ptr (dynamic_cast<DragDescription*> (source.description.getObject()));
}

} // namespace flox
