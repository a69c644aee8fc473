#pragma once

#include "Flox/Table/ObjectTableRow.h"
#include "Launcher/LauncherClient.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace launcher
{

class ProgramLauncher;

//==============================================================================
/**
    The row of one launcher client in the clients table. Its label is the client's identifier,
    green while the launcher is connected and its engine announces itself as a server, orange while
    connected with the engine running (or only broadcasting), red otherwise; bold when the
    identifier is this computer's name (exact, case-sensitive).

    Cells, in order: "address" (the announced host text), "launcher state", "application state";
    once the client's space holds a mirrored ProgramLauncher also "version" (its currentVersion),
    "last status", "auto restart" and "running"; then "connected", "GPU MEM" and "FPS". Each cell
    shows the live variable, so that edits reach the mirrored launcher.

    The row binds to the mirrored launcher when it gets its client and whenever the root of the
    client's space changes; the cells are rebuilt when a bind finds a launcher and when the
    launcher's running flag or current version changes; state changes only recolour. Its menu is
    the table's client menu over this client alone. No child rows, not draggable. Message thread
    only.
*/
class LauncherClientTableRow : public flox::TableRow<LauncherClient>
{
public:
    LauncherClientTableRow();
    ~LauncherClientTableRow() override;

    /** The label colours. */
    static juce::Colour serverRunningColour()   { return juce::Colour::fromFloatRGBA (0.0f, 1.0f, 0.0f, 1.0f); }
    static juce::Colour applicationColour()     { return juce::Colour::fromFloatRGBA (1.0f, 0.5f, 0.15f, 1.0f); }
    static juce::Colour otherColour()           { return juce::Colour::fromFloatRGBA (1.0f, 0.0f, 0.0f, 1.0f); }

    /** The colour of a client in these states (see the class comment). */
    static juce::Colour colourForStates (juce::int64 launcherState, juce::int64 applicationState);

    /** The decimals of the "FPS" cell: the console's other figures (memory) show one. */
    static constexpr int frameRateDecimals = 1;

    /** This computer's host name, as the launchers announce theirs. */
    static juce::String getLocalComputerName();

    //==============================================================================
    /** The client's identifier; without a target the base label. */
    juce::String computeLabel() override;
    /** The cells of the class comment; then recolours and sets the bold flag. */
    void declareCells() override;
    /** A label for "address" and the enumerations, the version combo box for "version", a meter
        for "GPU MEM", the number editor with frameRateDecimals for "FPS", else the base cell widget. */
    flox::Widget* createCellWidget (int index) override;
    /** The table's client menu over this row's client alone (selectedClients emptied, then the
        client added); null without a client or outside a LauncherClientsTable. */
    flox::ObjectMenu* createMenu() override;
    std::vector<zek::Object*> getChildObjects() override    { return {}; }
    bool isDraggable() override                             { return false; }

    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;
    /** Unbinds from the old client's launcher, binds to the new one's, then the base. */
    void updateTarget() override;

    /** The mirrored launcher, its currentVersion and applicationRunning while bound, else null. */
    ProgramLauncher* getMirroredLauncher();
    zek::Object* getLauncherCurrentVersion()        { return launcherCurrentVersion.get(); }
    zek::Object* getLauncherRunning()               { return launcherRunning.get(); }

private:
    /** Not declared: the bound launcher and its two observed variables. */
    zek::ObjectWeakPointer mirroredLauncher, launcherCurrentVersion, launcherRunning;

    void bindLauncher();
    void unbindLauncher();
    void recolour();
    void updateBold();
};

/** The meta-class "LauncherClientTableRow": base "TableRow(LauncherClient)", nothing declared. */
class LauncherClientTableRowClass : public zek::CppClassOf<LauncherClientTableRow, LauncherClientTableRowClass>
{
public:
    LauncherClientTableRowClass();
};

} // namespace launcher
