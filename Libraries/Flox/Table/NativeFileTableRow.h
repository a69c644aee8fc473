#pragma once

#include "Flox/Table/ObjectTableRow.h"
#include "Zek/Standard/NativeFile.h"

namespace flox
{

//==============================================================================
/**
    The row of a file value: the file's full path is the row's label (never edited in place), and a
    double click on the row picks another file with the file value's own chooser, inside one
    recorded transaction "Change <name>"; a cancelled chooser leaves the file as it was. The row
    follows every change of the file made elsewhere.

    Its overlay icon is the skin path given at construction, not the class's. Message thread only.
*/
class NativeFileTableRow : public TableRow<zek::NativeFile>
{
public:
    NativeFileTableRow();
    explicit NativeFileTableRow (const juce::String& overlayIconPath);
    ~NativeFileTableRow() override;

    //==============================================================================
    /** None: the overlay icon is the path given at construction. */
    zek::Class* getOverlayIconClass() override      { return nullptr; }
    juce::String getOverlayIcon() override          { return iconPath; }
    /** The file's full path. */
    juce::String computeLabel() override;
    /** Lets the user choose another file (see above); handled whatever the region. */
    bool handleDoubleClick (int region) override;
    /** Any change of the file: the label again. */
    void targetChanged() override;

private:
    juce::String iconPath;
};

/** The meta-class "NativeFileTableRow": base "TableRow(NativeFile)", concrete, no variables. */
class NativeFileTableRowClass : public zek::CppClassOf<NativeFileTableRow, NativeFileTableRowClass>
{
public:
    NativeFileTableRowClass();
};

} // namespace flox
