/*
 * Keeps one table row in step with its client and with the launcher mirrored in that client's
 * space. The binding lives in three weak pointers: updateTarget renews it for a new client, and
 * objectChanged renews it when the root of the space changes. Other changes rebuild the cells,
 * relabel or recolour, depending on which object changed. declareCells reads the binding to decide
 * which cells to add, and createCellWidget picks a widget for a cell by its name.
 */
#include "Launcher/UI/LauncherClientTableRow.h"

#include "Flox/ValueWidget/LabelStringWidget.h"
#include "Flox/ValueWidget/NumberDefaultWidget.h"
#include "Launcher/ProgramLauncher.h"
#include "Launcher/UI/LauncherClientsTable.h"
#include "Launcher/UI/SoftwareVersionWeakPointerDefaultWidget.h"

namespace launcher
{

LauncherClientTableRow::LauncherClientTableRow()
{
    mirroredLauncher.setParent (this);
    launcherCurrentVersion.setParent (this);
    launcherRunning.setParent (this);
}

LauncherClientTableRow::~LauncherClientTableRow()
{
    // Only the observation goes: a row being destroyed is not recoloured.
    if (auto* current = launcherCurrentVersion.get())
        zek::View::detach (*current);

    if (auto* running = launcherRunning.get())
        zek::View::detach (*running);
}

juce::Colour LauncherClientTableRow::colourForStates (juce::int64 launcherState, juce::int64 applicationState)
{
    // Tested first, so a client that is no longer connected gets otherColour even if its last
    // application state was serverRunning.
    if (launcherState != LauncherState::connected)
        return otherColour();

    if (applicationState == ApplicationState::serverRunning)
        return serverRunningColour();

    if (applicationState == ApplicationState::applicationRunning || applicationState == ApplicationState::serverBroadcastAlive)
        return applicationColour();

    return otherColour();
}

juce::String LauncherClientTableRow::getLocalComputerName()
{
    return juce::SystemStats::getComputerName();
}

ProgramLauncher* LauncherClientTableRow::getMirroredLauncher()
{
    // Null both when nothing is bound and when the bound object is not a ProgramLauncher.
    return dynamic_cast<ProgramLauncher*> (mirroredLauncher.get());
}

//==============================================================================
juce::String LauncherClientTableRow::computeLabel()
{
    if (auto* client = getTypedTarget())
        return client->identifier.getValue();

    return TableRow::computeLabel();
}

void LauncherClientTableRow::declareCells()
{
    // createCellWidget compares "address", "version", "FPS" and "GPU MEM" as text, and
    // LauncherClientsTable::getColumnSpecs spells its column names the same way, so a cell renamed
    // here has to be renamed there too.
    if (auto* client = getTypedTarget())
    {
        addCell ("address", client->alivePacketInitialAddress.host, true);
        addCell ("launcher state", client->launcherState, true);
        addCell ("application state", client->applicationState, true);

        if (auto* version = launcherCurrentVersion.get())
            addCell ("version", *version);

        // These cells and "version" depend on the binding: an unbound row adds six cells, a fully
        // bound one ten. "connected" is then the fourth or the eighth cell added, so a position
        // does not identify a cell, and createCellWidget goes by name.
        if (auto* launcher = getMirroredLauncher())
        {
            addCell ("last status", launcher->status, true);
            addCell ("auto restart", launcher->settings.autoRestartCurrentVersion);
            addCell ("running", launcher->applicationRunning, true);
        }

        addCell ("connected", client->getConnectedFlag(), true);
        addCell ("GPU MEM", client->gpuRamUsage, true);
        addCell ("FPS", client->gpuRate, true);
    }

    recolour();
    // Neither updateTarget nor bindLauncher sets the bold flag. It is set here and when the
    // client's identifier changes.
    updateBold();
}

flox::Widget* LauncherClientTableRow::createCellWidget (int index)
{
    // The cells have to exist before index is checked against their number.
    ensureCellsDeclared();
    const auto& cells = getCells();

    // The range tests come first so that the vector is not read out of bounds: with ten cells, -1
    // and 10 both go to the base.
    if (index < 0 || index >= (int) cells.size() || cells[(size_t) index].declaration == nullptr)
        return TableRow::createCellWidget (index);

    const auto& cell = cells[(size_t) index];
    const auto name = cell.declaration->getName();
    auto* object = cell.object != nullptr ? cell.object->get() : nullptr;

    // A cell can be left without its variable, as when the mirrored launcher has gone. The
    // branches below need an object, so such a cell gets the base widget.
    if (object == nullptr)
        return TableRow::createCellWidget (index);

    if (name == "address")
    {
        if (auto* label = dynamic_cast<flox::LabelStringWidget*> (flox::createValueWidgetByClassName ("LabelStringWidget", object, this)))
        {
            label->justification.setValue (zek::Justification::bottomLeft);
            return label;
        }
    }
    else if (name == "version")
    {
        auto* widgetClass = SoftwareVersionWeakPointerDefaultWidgetClass::getInstance();
        auto* created = widgetClass != nullptr ? widgetClass->createObject() : nullptr;

        if (auto* combo = dynamic_cast<SoftwareVersionWeakPointerDefaultWidget*> (created))
        {
            combo->setParent (this);

            // The choices are the versions the mirrored launcher itself lists. Without a bound
            // launcher the combo box still gets its target, but no database.
            if (auto* launcher = getMirroredLauncher())
                combo->database.set (&launcher->availableVersions, true);

            combo->setTarget (object, true);
            return combo;
        }

        // An object of the wrong class is destroyed before the base makes a widget in its place.
        if (created != nullptr)
            created->destroy();
    }
    else if (name == "FPS")
    {
        // Rounded as the memory beside it is: an engine's rate carries digits nobody reads.
        auto* widget = TableRow::createCellWidget (index);

        // The base picks the widget; if it is not a NumberDefaultWidget it is returned unchanged.
        if (auto* number = dynamic_cast<flox::NumberDefaultWidget*> (widget))
            number->precision.setValue (frameRateDecimals);

        return widget;
    }
    else if (name == "GPU MEM")
    {
        // When no meter can be made, control leaves the chain and the base widget shows the value.
        if (auto* meter = flox::createValueWidgetByClassName ("MeterWidget", object, this))
            return meter;
    }
    else if (auto* enumeration = zek::findClass ("Enumeration");
             enumeration != nullptr && object->getClass() != nullptr && object->getClass()->inheritsFrom (enumeration))
    {
        if (auto* label = dynamic_cast<flox::LabelStringWidget*> (flox::createValueWidgetByClassName ("LabelStringWidget", object, this)))
        {
            // This branch is chosen by the variable's class and not by the cell's name, so a
            // further enumeration cell gets the centred label with no change here.
            label->justification.setValue (zek::Justification::middleCenter);
            return label;
        }
    }

    return TableRow::createCellWidget (index);
}

flox::ObjectMenu* LauncherClientTableRow::createMenu()
{
    auto* client = getTypedTarget();
    auto* table = dynamic_cast<LauncherClientsTable*> (getTable());

    // Both are checked before a menu is created, so this exit has nothing to release.
    if (client == nullptr || table == nullptr)
        return nullptr;

    auto* menu = table->createClientMenu();

    if (menu == nullptr)
        return nullptr;

    // The menu acts on the table's selectedClients, so this client has to replace whatever was
    // there. That happens only once a menu exists: a failed call leaves the earlier selection as
    // it was.
    table->selectedClients.clear (true);
    table->selectedClients.add (client, true, true);
    return menu;
}

//==============================================================================
void LauncherClientTableRow::bindLauncher()
{
    // Expects nothing to be bound. Both callers run unbindLauncher first, because setting the
    // pointers anew would lose the old variables before they could be detached.
    auto* client = getTypedTarget();
    auto* launcher = client != nullptr ? client->getProgramLauncher() : nullptr;

    mirroredLauncher.set (launcher, false);

    // With no launcher the two variable pointers are not touched; they are already null after
    // unbindLauncher.
    if (launcher != nullptr)
    {
        launcherCurrentVersion.set (&launcher->currentVersion, false);
        launcherRunning.set (&launcher->applicationRunning, false);
        zek::View::attach (launcher->currentVersion);
        zek::View::attach (launcher->applicationRunning);
    }

    recolour();
}

void LauncherClientTableRow::unbindLauncher()
{
    // Only the launcher's two variables: the row keeps observing its client.
    if (auto* current = launcherCurrentVersion.get())
        zek::View::detach (*current);

    if (auto* running = launcherRunning.get())
        zek::View::detach (*running);

    // The pointers are cleared only after the detaching above, which needs the variables they
    // still refer to.
    if (mirroredLauncher.get() != nullptr)
        mirroredLauncher.set (nullptr, false);

    if (launcherCurrentVersion.get() != nullptr)
        launcherCurrentVersion.set (nullptr, false);

    if (launcherRunning.get() != nullptr)
        launcherRunning.set (nullptr, false);

    recolour();
}

void LauncherClientTableRow::recolour()
{
    auto colour = otherColour();

    if (auto* client = getTypedTarget())
        colour = colourForStates (client->launcherState.getValue(), client->applicationState.getValue());

    // Binding, unbinding and declareCells all end up here, often with the same result, so the
    // label is written only when its colour differs.
    if (colorLabel.getColour() != colour)
        colorLabel.setColour (colour);
}

void LauncherClientTableRow::updateBold()
{
    auto* client = getTypedTarget();
    const bool bold = client != nullptr && client->identifier.getValue() == getLocalComputerName();

    if (labelBold.getValue() != bold)
        labelBold.setValue (bold);
}

void LauncherClientTableRow::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    auto* current = launcherCurrentVersion.get();
    auto* running = launcherRunning.get();

    // A launcher variable may arrive as either argument, so both are compared. The null tests send
    // a row without a complete binding on to the client branch.
    if (current != nullptr && running != nullptr
         && (&viewed == running || &changedObject == running || &viewed == current || &changedObject == current))
    {
        refreshCells();
    }
    else if (auto* client = getTypedTarget(); client != nullptr && &viewed == client)
    {
        // The old launcher is released before the new one is bound, and the cells are rebuilt
        // last, since declareCells reads the new binding.
        if (&changedObject == &client->launcherSpace || &changedObject == &client->launcherSpace.getRootPointer())
        {
            unbindLauncher();
            bindLauncher();

            if (client->launcherSpace.getRoot() != nullptr)
                refreshCells();
            else if (! client->hasFlag (zek::Object::dying))
                // The mirror went (the launcher died or the connection dropped): the cells keep
                // their places, emptied, and the row's widget makes its cells again so that the
                // widgets still showing the gone launcher's version and flags go with it. A client
                // being destroyed is left alone: its row goes with it.
                columnsDirty.trig();
        }
        else if (&changedObject == &client->identifier)
        {
            // The identifier is both the label's text and what is compared with this computer's
            // name, so both are renewed.
            updateBold();
            updateLabel();
        }
        else if (&changedObject == &client->launcherState || &changedObject == &client->applicationState)
        {
            // The cells show the state variables themselves, so only the label's colour, which is
            // derived from them, has to follow.
            recolour();
        }
    }

    // The base is told of the change whichever branch ran above.
    TableRow::objectChanged (viewed, changedObject);
}

void LauncherClientTableRow::updateTarget()
{
    // unbindLauncher works from the stored pointers and not from the target, so it releases the
    // old client's launcher, while bindLauncher asks the current target for its own. The base runs
    // last and finds the new binding in place.
    unbindLauncher();
    bindLauncher();
    TableRow::updateTarget();
}

//==============================================================================
LauncherClientTableRowClass::LauncherClientTableRowClass()
    : CppClassOf ({ "TableRow(LauncherClient)" })
{
}

} // namespace launcher
