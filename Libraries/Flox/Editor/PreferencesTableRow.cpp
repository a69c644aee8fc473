/*
 * Makes a category row a leaf and adjusts one label according to a sibling variable of the
 * category.
 */
#include "Flox/Editor/PreferencesTableRow.h"

#include "Zek/Container/Container.h"

namespace flox
{

PreferencesTableRow::PreferencesTableRow()
{
    maximumDepth.setValue (0, zek::Notify::no);
}

PreferencesTableRow::~PreferencesTableRow() = default;

juce::String PreferencesTableRow::computeLabel()
{
    auto text = ObjectTableRow::computeLabel();

    // Only this exact text is a candidate for renaming; a longer label that contains it is kept.
    if (text != "Additional Video Outputs")
        return text;

    // A missing target, parent or container keeps the base's label. With builtinVideoOutputs of
    // size 0 the row reads "Video Outputs", with size 2 it stays "Additional Video Outputs".
    if (auto* target = getTarget())
        if (auto* parent = target->getParent())
            if (auto* builtin = dynamic_cast<zek::Container*> (parent->findVariable ("builtinVideoOutputs")))
                if (builtin->size() == 0)
                    return "Video Outputs";

    return text;
}

//==============================================================================
PreferencesTableRowClass::PreferencesTableRowClass()
    : CppClassOf ({ "ObjectTableRow", false })
{
}

} // namespace flox
