#pragma once

#include "Flox/Table/ObjectTableRow.h"

namespace flox
{

//==============================================================================
/**
    The row of one category in the preferences editor's list. A category has no child rows (the
    list is flat: the root row makes these with maximumDepth 0).

    Its label is the category's own, except that "Additional Video Outputs" reads "Video Outputs"
    when the category's parent has a container variable builtinVideoOutputs that is empty: the
    additional outputs are then the only ones. Message thread only.
*/
class PreferencesTableRow : public ObjectTableRow
{
public:
    PreferencesTableRow();
    ~PreferencesTableRow() override;

    /** The base's label, with the one renaming described above. */
    juce::String computeLabel() override;
};

/** The meta-class "PreferencesTableRow": base "ObjectTableRow", nothing of its own. */
class PreferencesTableRowClass : public zek::CppClassOf<PreferencesTableRow, PreferencesTableRowClass>
{
public:
    PreferencesTableRowClass();
};

} // namespace flox
