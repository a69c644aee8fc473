#pragma once

#include "Flox/ValueWidget/DesignedObjectValueWidget.h"
#include "Launcher/LauncherClient.h"
#include "Launcher/ProgramLauncher.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace flox
{
class WeakPointerContextualEditor;
}

namespace launcher
{

//==============================================================================
/**
    The console's "Remote Control" editor of one launcher client. Its content comes from the
    description "LauncherClientDefaultEditor.flox" of this folder (compiled in as the class attribute
    "floxSourceCode"): a weak-pointer contextual editor of identifier "programLauncherContainer" that
    shows the client's mirrored launcher with ProgramLauncherDefaultWidget.

    The container's target is the editor's own pointer programLauncher, which the editor keeps on
    the root of the client's launcherSpace (when that root is a ProgramLauncher): the container
    follows the mirror as it appears, is replaced or goes away, without the editor being rebuilt.
    The caption tells the client's host and whether it is connected ("alpha (Connected)",
    "alpha (Disconnected)"), following the client's connected flag; without a client it is
    "No target !" and the container shows nothing. Message thread only.
*/
class LauncherClientDefaultEditor : public flox::DesignedValueWidget<LauncherClient>
{
public:
    LauncherClientDefaultEditor();
    ~LauncherClientDefaultEditor() override;

    /** The identifier of the container in the description. */
    static constexpr const char* containerIdentifier = "programLauncherContainer";
    /** The caption without a client. */
    static constexpr const char* noTargetCaption = "No target !";

    /** The caption for client: its identifier text, then " (Connected)" or " (Disconnected)". */
    static juce::String getCaptionFor (const LauncherClient& client);

    /** The container of the built content (searched down to depth 20), or null. */
    flox::WeakPointerContextualEditor* findContainer();

    /** The target resolves and is a LauncherClient. */
    bool hasTarget() override;
    /** The designed content, then the caption and the container set from the client (see the class
        comment). */
    void initializeContent() override;
    /** A new client rebuilds the content (the designed widget's handling); losing the client
        rebuilds it too, so that the caption and the container say so. */
    void updateTarget() override;
    /** A change of the client's connected flag sets the caption again; a change of the root of its
        launcherSpace points programLauncher at the new root. Then the base's handling. */
    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;

    /** The client's mirrored launcher (not declared): the container's target. */
    zek::WeakPointer<ProgramLauncher> programLauncher;

private:
    /** programLauncher := the root of the client's launcherSpace when it is a ProgramLauncher, else
        nothing (also without a client). */
    void bindProgramLauncher();
};

/** The meta-class "LauncherClientDefaultEditor": base "DesignedValueWidget(LauncherClient)"; the
    attributes "floxSourceCode" and "floxSourceCodeOrigin"; no variables of its own. */
class LauncherClientDefaultEditorClass : public zek::CppClassOf<LauncherClientDefaultEditor, LauncherClientDefaultEditorClass>
{
public:
    LauncherClientDefaultEditorClass();
};

} // namespace launcher
