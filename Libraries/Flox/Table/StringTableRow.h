#pragma once

#include "Flox/Table/ObjectTableRow.h"

namespace flox
{

//==============================================================================
/**
    The row of a string object (the members of a vector of strings, for instance): the string's
    text is the row's label, edited in place while the string is editable; the edited text is set
    on the string directly. The row follows every change of the string made elsewhere.

    customIcon, when not empty, is the skin path of the row's overlay icon in place of the class's.
    Message thread only.
*/
class StringTableRow : public TableRow<zek::StringObject>
{
public:
    StringTableRow();
    explicit StringTableRow (const juce::String& initialCustomIcon);
    ~StringTableRow() override;

    //==============================================================================
    /** customIcon when not empty, else the class's overlay icon. */
    juce::String getOverlayIcon() override;
    /** The string's text. */
    juce::String computeLabel() override;
    /** The string is editable. */
    bool isLabelEditable (int unused) override;
    /** Sets the string's text (notifying); the label follows through that change. */
    void rename (const juce::String& newText) override;
    /** Any change of the string: the label again. */
    void targetChanged() override;

    zek::StringObject customIcon;
};

/** The meta-class "StringTableRow": base "TableRow(String)", concrete, declares customIcon. */
class StringTableRowClass : public zek::CppClassOf<StringTableRow, StringTableRowClass>
{
public:
    StringTableRowClass();
};

} // namespace flox
