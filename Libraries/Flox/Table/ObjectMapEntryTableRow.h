#pragma once

#include "Flox/Table/ObjectTableRow.h"

namespace flox
{

/** The row of one entry of a map, aimed at the entry's key: labelled with the key's text (never
    edited, renaming does nothing), the mapped value in the "value" column. Message thread only. */
class ObjectMapEntryTableRow : public ObjectTableRow
{
public:
    ObjectMapEntryTableRow();
    ~ObjectMapEntryTableRow() override;

    /** The key's text form; "" without target. */
    juce::String computeLabel() override;
    bool isLabelEditable (int /*unused*/) override           { return false; }
    void rename (const juce::String& /*newText*/) override   {}
    /** "value": the map's value for the key; nothing when the key is not held by a map or has no value. */
    void declareCells() override;
};

/** The meta-class "ObjectMapEntryTableRow": base "ObjectTableRow", concrete. */
class ObjectMapEntryTableRowClass : public zek::CppClassOf<ObjectMapEntryTableRow, ObjectMapEntryTableRowClass>
{
public:
    ObjectMapEntryTableRowClass();
};

} // namespace flox
