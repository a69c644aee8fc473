/*
 * Shows one class as a leaf row whose name, icon and description come from the target class, with
 * empty text and the base's icon when there is no target. describeClassForRows supplies the
 * description here and in ClassInheritanceTableRow, so both ask for it in the same way.
 */
#include "Flox/Table/ClassTableRow.h"

#include "Flox/Core/FloxLookAndFeel.h"

namespace flox
{

juce::String describeClassForRows (const zek::Class& cls)
{
    auto* lookAndFeel = FloxLookAndFeel::getInstance();
    return cls.getDescription (lookAndFeel != nullptr ? lookAndFeel->getFontName() : juce::String());
}

//==============================================================================
ClassTableRow::ClassTableRow()
{
    description.setParentAndVariables (this);
}

ClassTableRow::~ClassTableRow() = default;

zek::Class* ClassTableRow::getOverlayIconClass()
{
    if (auto* cls = getTypedTarget())
        return cls;

    return TableRow::getOverlayIconClass();
}

juce::String ClassTableRow::computeLabel()
{
    auto* cls = getTypedTarget();
    return cls != nullptr ? cls->getClassExpressionText() : juce::String();
}

void ClassTableRow::declareCells()
{
    // Added before the target is checked, so a row without a class still has this cell, with an
    // empty text.
    addCell (description);

    auto* cls = getTypedTarget();
    description.setValue (cls != nullptr ? describeClassForRows (*cls) : juce::String());
}

ClassTableRowClass::ClassTableRowClass()
    : CppClassOf ({ "TableRow(Class)", false, {},
                    { ZEK_VARIABLE (ClassTableRow, description, "MultiLineString", true) } })
{
}

} // namespace flox
