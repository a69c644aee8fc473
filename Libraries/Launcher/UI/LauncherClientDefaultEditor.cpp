/*
 * Shows one launcher client through a caption and a container whose target is the editor's own
 * weak pointer. Building the content sets both from the current client. After that, change
 * notifications refresh only the caption or the pointer, so the widgets stay in place. Losing the
 * client is the case that forces a full rebuild here.
 */
#include "Launcher/UI/LauncherClientDefaultEditor.h"

#include "Flox/Editor/WeakPointerContextualEditor.h"

#include "LauncherClientDefaultEditor.flox.h"

namespace launcher
{

namespace
{
    /** How deep the content is searched for the container. */
    constexpr int clientEditorSearchDepth = 20;
}

LauncherClientDefaultEditor::LauncherClientDefaultEditor()
{
    programLauncher.setParent (this);
}

LauncherClientDefaultEditor::~LauncherClientDefaultEditor() = default;

juce::String LauncherClientDefaultEditor::getCaptionFor (const LauncherClient& client)
{
    return client.identifier.get() + (client.isConnected() ? " (Connected)" : " (Disconnected)");
}

flox::WeakPointerContextualEditor* LauncherClientDefaultEditor::findContainer()
{
    // A missing child and a child of another type both give null, so callers test the result
    // before using it.
    return dynamic_cast<flox::WeakPointerContextualEditor*> (findChildByIdentifier (containerIdentifier, true,
                                                                                    clientEditorSearchDepth));
}

bool LauncherClientDefaultEditor::hasTarget()
{
    return getTypedTarget() != nullptr;
}

void LauncherClientDefaultEditor::bindProgramLauncher()
{
    auto* client = getTypedTarget();
    auto* launcher = client != nullptr ? client->getProgramLauncher() : nullptr;

    // Runs on each build and each root change, so an unchanged launcher is left alone. Without a
    // client, launcher is null and a pointer still set is cleared.
    if (programLauncher.get() != launcher)
        programLauncher.set (launcher, true);
}

void LauncherClientDefaultEditor::initializeContent()
{
    // The base goes first: findContainer searches the content it builds.
    DesignedValueWidget::initializeContent();

    auto* container = findContainer();

    if (auto* client = getTypedTarget())
    {
        caption.setValue (getCaptionFor (*client));
        bindProgramLauncher();

        if (container != nullptr)
        {
            // The container receives the address of the pointer, not the launcher itself. When the
            // mirror is replaced, setting programLauncher is enough and this target stays valid.
            container->setTarget (&programLauncher, false);
            container->updateTarget();
        }
    }
    else
    {
        caption.setValue (noTargetCaption);
        bindProgramLauncher();

        if (container != nullptr)
        {
            container->clearTarget (false);
            container->updateTarget();
        }
    }
}

void LauncherClientDefaultEditor::updateTarget()
{
    DesignedValueWidget::updateTarget();

    // The base rebuilds only for a client; the caption and the container must also say it is gone.
    if (isInitialized() && ! hasTarget())
    {
        // initialize runs again with no target and so takes the branch that sets noTargetCaption
        // and clears the container.
        deinitialize();
        initialize();
    }
}

void LauncherClientDefaultEditor::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    // Notifications from an object other than the current client skip these updates but still
    // reach the base below.
    if (auto* client = getTypedTarget(); client != nullptr && isInitialized() && &viewed == client)
    {
        if (&changedObject == &client->getConnectedFlag())
            caption.setValue (getCaptionFor (*client));
        else if (&changedObject == &client->launcherSpace.getRootPointer())
            bindProgramLauncher();
    }

    DesignedValueWidget::objectChanged (viewed, changedObject);
}

//==============================================================================
LauncherClientDefaultEditorClass::LauncherClientDefaultEditorClass()
    : CppClassOf ({ "DesignedValueWidget(LauncherClient)", false,
                    { { "floxSourceCode", LauncherClientDefaultEditorFloxSource },
                      { "floxSourceCodeOrigin", "\"Libraries/Launcher/UI/LauncherClientDefaultEditor.flox\"" } } })
{
}

} // namespace launcher
