/*
 * Shows one version as a table row with a label, six cells and a colour that tells how the version
 * stands with its launcher. When the target is updated, the row drops its old launcher binding and
 * makes a new one, observing the launcher's current version and its running flag. Changes of
 * either arrive in objectChanged and lead to recolour. The two stored pointers record what is
 * being observed, so that unbinding detaches from just those variables.
 */
#include "Launcher/UI/SoftwareVersionTableRow.h"

#include "Flox/ValueWidget/LabelStringWidget.h"
#include "Launcher/ProgramLauncher.h"
#include "Launcher/UI/SoftwareVersionDatabaseTable.h"

namespace launcher
{

SoftwareVersionTableRow::SoftwareVersionTableRow() = default;

SoftwareVersionTableRow::~SoftwareVersionTableRow()
{
    // Has to happen in the destructor body, while the stored pointers still exist.
    unbindFromLauncher();
}

ProgramLauncher* SoftwareVersionTableRow::findOwningLauncher (zek::Object& version)
{
    if (auto* direct = dynamic_cast<ProgramLauncher*> (version.getParent()))
        return direct;

    // Reached when the direct parent is not a launcher; the search goes by meta-class, so without
    // a registered one the result is null.
    auto* launcherClass = ProgramLauncherClass::getInstance();
    return launcherClass != nullptr ? dynamic_cast<ProgramLauncher*> (version.findAncestorOfClass (launcherClass)) : nullptr;
}

//==============================================================================
juce::String SoftwareVersionTableRow::computeLabel()
{
    if (auto* version = getTypedTarget())
        return version->programName.getValue();

    return TableRow::computeLabel();
}

void SoftwareVersionTableRow::declareCells()
{
    auto* version = getTypedTarget();

    if (version == nullptr)
        return;

    addCell ("branch", version->branchName, true);
    addCell ("major version", version->majorVersion, true);
    addCell ("minor version", version->minorVersion, true);
    addCell ("build revision", version->buildRevision, true);
    addCell ("commit hash", version->commitHash, true);
    addCell ("target platform", version->targetPlatform, true);
}

flox::Widget* SoftwareVersionTableRow::createCellWidget (int index)
{
    // The index test below reads the cell list, so the cells have to be declared first.
    ensureCellsDeclared();
    const auto& cells = getCells();

    if (index < 0 || index >= (int) cells.size() || cells[(size_t) index].object == nullptr)
        return TableRow::createCellWidget (index);

    auto* object = cells[(size_t) index].object->get();
    auto* cls = object != nullptr ? object->getClass() : nullptr;
    // Classes are compared by identity, so a class derived from one of these two gets the base
    // widget. The null test on cls matters as well: if findClass gave null, two nulls would
    // otherwise compare equal.
    const bool isText = cls != nullptr && cls == zek::findClass ("String");
    const bool isNumber = cls != nullptr && cls == zek::findClass ("PositiveInteger");

    if (! isText && ! isNumber)
        return TableRow::createCellWidget (index);

    auto* label = dynamic_cast<flox::LabelStringWidget*> (flox::createValueWidgetByClassName ("LabelStringWidget", object, this));

    if (label == nullptr)
        return TableRow::createCellWidget (index);

    // The value itself: a number would otherwise show its field's name.
    label->usesTargetFriendlyName.setValue (false);
    label->justification.setValue (isText ? zek::Justification::middleCenter : zek::Justification::middleRight);
    return label;
}

flox::ObjectMenu* SoftwareVersionTableRow::createMenu()
{
    auto* version = getTypedTarget();

    // In a version table the table's answer is final, even when it is null; the base menu is for
    // other tables and for rows without a target.
    if (auto* table = dynamic_cast<SoftwareVersionDatabaseTable*> (getTable()); table != nullptr && version != nullptr)
        return table->createVersionMenu (*version);

    return TableRow::createMenu();
}

//==============================================================================
zek::ObjectWeakPointer* SoftwareVersionTableRow::getLauncherCurrentVersion()
{
    return dynamic_cast<zek::ObjectWeakPointer*> (launcherCurrentVersion.get());
}

zek::Boolean* SoftwareVersionTableRow::getLauncherRunning()
{
    return dynamic_cast<zek::Boolean*> (launcherRunning.get());
}

void SoftwareVersionTableRow::bindToLauncher()
{
    if (auto* version = getTypedTarget())
    {
        if (auto* launcher = findOwningLauncher (*version))
        {
            launcherCurrentVersion.set (&launcher->currentVersion, false);
            launcherRunning.set (&launcher->applicationRunning, false);
            zek::View::attach (launcher->currentVersion);
            zek::View::attach (launcher->applicationRunning);
        }
    }

    // Runs also when no launcher was found, so that a row which lost its launcher returns to
    // otherColour.
    recolour();
}

void SoftwareVersionTableRow::unbindFromLauncher()
{
    // Only the launcher's two variables: the row keeps observing its own target.
    if (auto* current = getLauncherCurrentVersion())
        zek::View::detach (*current);

    if (auto* running = getLauncherRunning())
        zek::View::detach (*running);

    // Cleared only after detaching, since the getters used above read these same pointers.
    launcherCurrentVersion.set (nullptr, false);
    launcherRunning.set (nullptr, false);
}

void SoftwareVersionTableRow::recolour()
{
    auto colour = otherColour();
    auto* version = getTypedTarget();
    auto* current = getLauncherCurrentVersion();

    // Compares the object itself, not its content: an equal copy of the current version does not
    // match. For the matching row, a running flag of true gives runningColour, while false or no
    // flag gives currentColour; other rows keep otherColour.
    if (version != nullptr && current != nullptr && current->get() == version)
    {
        auto* running = getLauncherRunning();
        colour = running != nullptr && running->getValue() ? runningColour() : currentColour();
    }

    // A notification that leaves the colour as it was does not set it again.
    if (colorLabel.getColour() != colour)
        colorLabel.setColour (colour);
}

void SoftwareVersionTableRow::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    if (auto* current = getLauncherCurrentVersion())
    {
        auto* running = getLauncherRunning();

        // The running flag may be null here; the address of a real object never equals null, so
        // those comparisons are then false.
        if (&viewed == current || &viewed == running || &changedObject == current || &changedObject == running)
            recolour();
    }

    TableRow::objectChanged (viewed, changedObject);
}

void SoftwareVersionTableRow::updateTarget()
{
    // Unbinding comes first because bindToLauncher overwrites the pointers to the previous
    // launcher. It also pairs each attach with a detach when the launcher stays the same.
    unbindFromLauncher();
    bindToLauncher();
    TableRow::updateTarget();
}

//==============================================================================
SoftwareVersionTableRowClass::SoftwareVersionTableRowClass()
    : CppClassOf ({ "TableRow(SoftwareVersion)" })
{
}

} // namespace launcher
