/*
 * Ties a row's label to the text of a string object in both directions: an edit writes the string,
 * and the string's change comes back through targetChanged, which computes the label again.
 */
#include "Flox/Table/StringTableRow.h"

namespace flox
{

StringTableRow::StringTableRow()
{
    customIcon.setParentAndVariables (this);
}

StringTableRow::StringTableRow (const juce::String& initialCustomIcon)
    : StringTableRow()
{
    // The delegated constructor has already attached customIcon; the initial value is set without
    // a notification.
    customIcon.setValue (initialCustomIcon, zek::Notify::no);
}

StringTableRow::~StringTableRow() = default;

juce::String StringTableRow::getOverlayIcon()
{
    const auto& icon = customIcon.getValue();
    return icon.isNotEmpty() ? icon : ObjectTableRow::getOverlayIcon();
}

juce::String StringTableRow::computeLabel()
{
    // A row whose target is missing gets an empty label.
    auto* text = getTypedTarget();
    return text != nullptr ? text->getValue() : juce::String();
}

bool StringTableRow::isLabelEditable (int)
{
    return isTargetEditable();
}

void StringTableRow::rename (const juce::String& newText)
{
    // The string itself takes the text here, where the base looks for a "name" or "label" variable
    // inside the target.
    if (auto* text = getTypedTarget())
        text->setValue (newText);
}

void StringTableRow::targetChanged()
{
    updateLabel();
}

StringTableRowClass::StringTableRowClass()
    : CppClassOf ({ "TableRow(String)", false, {},
                    { ZEK_VARIABLE (StringTableRow, customIcon, "String", false) } })
{
}

} // namespace flox
