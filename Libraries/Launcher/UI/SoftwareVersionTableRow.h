#pragma once

#include "Flox/Table/ObjectTableRow.h"
#include "Zek/Application/SoftwareVersion.h"
#include "Zek/Atomic/Boolean.h"

namespace launcher
{

class ProgramLauncher;

//==============================================================================
/**
    The row of one installed version: its label is the version's program name, and its cells, in
    this order, show "branch", "major version", "minor version", "build revision", "commit hash" and
    "target platform" as read-only labels (texts centred, numbers to the right).

    The row follows the launcher that holds the version (its nearest ProgramLauncher ancestor): its
    colour label is green for the launcher's current version, red for it while the engine runs, and
    black otherwise, also for a version that no launcher holds. Changes of the launcher's current
    version or of its running state recolour the row at once.

    Its menu is the one its table (a SoftwareVersionDatabaseTable) makes for the version; in any
    other table the base row's. Version rows have no child rows and cannot be dragged. Message
    thread only.
*/
class SoftwareVersionTableRow : public flox::TableRow<zek::SoftwareVersion>
{
public:
    SoftwareVersionTableRow();
    ~SoftwareVersionTableRow() override;

    /** The launcher that holds version: its parent when that is a ProgramLauncher, else the nearest
        ProgramLauncher further up; null when none does. */
    static ProgramLauncher* findOwningLauncher (zek::Object& version);

    /** The colours of the three states. */
    static juce::Colour runningColour()     { return juce::Colour::fromFloatRGBA (1.0f, 0.0f, 0.0f, 1.0f); }
    static juce::Colour currentColour()     { return juce::Colour::fromFloatRGBA (0.0f, 1.0f, 0.0f, 1.0f); }
    static juce::Colour otherColour()       { return juce::Colour::fromFloatRGBA (0.0f, 0.0f, 0.0f, 1.0f); }

    //==============================================================================
    /** The version's program name; without a target the base label. */
    juce::String computeLabel() override;
    /** The six cells of the version (see the class comment); none without a target. */
    void declareCells() override;
    /** A label for the String and PositiveInteger cells, else the base cell widget. */
    flox::Widget* createCellWidget (int index) override;
    /** The table's version menu when the table is a SoftwareVersionDatabaseTable, else the base menu. */
    flox::ObjectMenu* createMenu() override;
    std::vector<zek::Object*> getChildObjects() override    { return {}; }
    bool isDraggable() override                             { return false; }

    /** A change of the launcher's current version or running state recolours; then the base. */
    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;
    /** Unbinds from the launcher, binds to the new target's, then the base. */
    void updateTarget() override;

    /** The launcher's currentVersion and applicationRunning while bound, else null. */
    zek::ObjectWeakPointer* getLauncherCurrentVersion();
    zek::Boolean* getLauncherRunning();

private:
    /** Not declared: the bound launcher's currentVersion and applicationRunning variables. */
    zek::ObjectWeakPointer launcherCurrentVersion, launcherRunning;

    void bindToLauncher();
    void unbindFromLauncher();
    void recolour();
};

/** The meta-class "SoftwareVersionTableRow": base "TableRow(SoftwareVersion)", nothing declared. */
class SoftwareVersionTableRowClass : public zek::CppClassOf<SoftwareVersionTableRow, SoftwareVersionTableRowClass>
{
public:
    SoftwareVersionTableRowClass();
};

} // namespace launcher
