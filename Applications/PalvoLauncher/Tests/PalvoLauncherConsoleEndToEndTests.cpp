// The console end to end: this process's console, on screen as its window shows it, and two real
// launchers, "alpha" and "Beta", each a machine of its own (host name, address, processes, home).
// The operator's road runs through the console widget's clients table and the menu its rows open:
// a version installed from a local file, started, announced by its engine, and killed.

#include "PalvoLauncherProgramTestSupport.h"
#include "RealEngineTestSupport.h"
#include "PalvoLauncherUIServiceDefaultWidget.h"

#include "Flox/Core/ObjectMenuBuilder.h"
#include "Flox/Core/Tests/AlertBoxTestSupport.h"
#include "Flox/Core/Tests/PopupMenuTestSupport.h"
#include "Flox/Table/DefaultTableRowWidget.h"
#include "Flox/Table/TableMainColumnAccess.h"
#include "Flox/Table/Tests/TableWidgetTestSupport.h"
#include "Flox/ValueWidget/ComboBoxWeakPointerWidget.h"
#include "Flox/ValueWidget/LabelStringWidget.h"
#include "Launcher/Tests/EndToEndHarness.h"
#include "Launcher/UI/LauncherClientDefaultEditor.h"
#include "Launcher/UI/LauncherClientTableRow.h"
#include "Launcher/UI/LauncherClientsTable.h"
#include "Launcher/UI/LauncherClientsTableEditor.h"
#include "Launcher/UI/LocalFileChooser.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Configuration/PalvoServerInformation.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/MemoryChecks.h"
#include "Zek/Core/TextExecutionContextView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace launcher
{
namespace
{

using endtoend::LauncherProcess;
using flox::test::AlertBoxAnswerer;

/** Sends record once from address (a port of the system's choice) to 127.0.0.1:toPort, as an
    engine announces itself. */
bool announceFrom (const zek::Object& record, const juce::String& address, int toPort)
{
    const auto state = zek::Object::exportState (record, false, true);
    juce::MemoryOutputStream block;

    if (state == nullptr || ! state->writeBinary (block))
        return false;

    juce::DatagramSocket socket;
    return socket.bindToPort (0, address)
        && socket.write ("127.0.0.1", toPort, block.getData(), (int) block.getDataSize()) == (int) block.getDataSize();
}

//==============================================================================
/** The program's libraries, its console started on ports of the test's, and two launchers that
    present themselves to it. */
class ConsoleEndToEndTest : public test::ProgramConsoleTest
{
protected:
    /** Starts the console with the settings written, and finds its window, widget and clients table. */
    void startConsole()
    {
        ASSERT_TRUE (service.start());
        window = service.getMainWindow();
        ASSERT_NE (window, nullptr);
        widget = dynamic_cast<PalvoLauncherUIServiceDefaultWidget*> (window->content.get());
        ASSERT_NE (widget, nullptr);
        auto* tableEditor = dynamic_cast<LauncherClientsTableEditor*> (widget->findChildByIdentifier ("launcherClientsTableEditor", true, 20));
        ASSERT_NE (tableEditor, nullptr);
        table = dynamic_cast<LauncherClientsTable*> (tableEditor->getTable());
        ASSERT_NE (table, nullptr);
    }

    /** The row of a client in the clients table, as the table lists it. */
    LauncherClientTableRow* rowOf (const juce::String& host)
    {
        auto* client = service.findClient (host);
        return client != nullptr ? dynamic_cast<LauncherClientTableRow*> (table->findRow (client)) : nullptr;
    }

    /** The text a cell of host's row shows ("" when the row or the cell is missing). */
    juce::String cellText (const juce::String& host, const char* cell)
    {
        auto* row = rowOf (host);
        auto* made = row != nullptr && row->getCellIndex (cell) >= 0 ? row->createCellWidget (row->getCellIndex (cell)) : nullptr;

        if (made == nullptr)
            return {};

        made->addReference();
        auto* label = dynamic_cast<flox::LabelStringWidget*> (made);
        const auto text = label != nullptr ? label->getText() : juce::String ("<not a label>");
        made->releaseReference();
        return text;
    }

    /** The object the cell of host's row shows (null when the row, the cell or its object is missing). */
    zek::Object* cellObject (const juce::String& host, const char* cell)
    {
        auto* row = rowOf (host);
        const auto index = row != nullptr ? row->getCellIndex (cell) : -1;

        if (index < 0)
            return nullptr;

        const auto& shown = row->getCells()[(size_t) index].object;
        return shown != nullptr ? shown->get() : nullptr;
    }

    /** Picks "Start application" in host's row menu and answers the version dialog with Ok (its
        first stable version chosen); the dialog's texts, joined by "|". */
    juce::String startFromRowMenu (const juce::String& host)
    {
        table->selectTarget (service.findClient (host), false, false);
        juce::StringArray dialogTexts;
        AlertBoxAnswerer answerer ({ [&] (juce::AlertWindow& box)
        {
            std::function<void (juce::Component&)> read = [&] (juce::Component& component)
            {
                if (auto* label = dynamic_cast<juce::Label*> (&component))
                    dialogTexts.add (label->getText());
                if (auto* combo = dynamic_cast<juce::ComboBox*> (&component))
                    dialogTexts.add ("chosen " + combo->getText());

                for (auto* child : component.getChildren())
                    read (*child);
            };
            read (box);
            box.triggerButtonClick ("Ok");
        } });
        const auto showing = pickFromRowMenu (host, "Start application");
        EXPECT_TRUE (showing.picked) << showing.entries;
        EXPECT_EQ (answerer.boxes.size(), 1u);
        return dialogTexts.joinIntoString ("|");
    }

    /** The labels of the table's rows, in order, joined by commas. */
    juce::String rowLabels()
    {
        juce::StringArray labels;
        table->updateAccessibleRows();

        for (int i = 0; i < table->getNumAccessibleRows(); ++i)
            if (auto* row = table->getAccessibleRow (i))
                labels.add (row->computeLabel());

        return labels.joinIntoString (",");
    }

    juce::Colour colourOf (const juce::String& host)
    {
        auto* row = rowOf (host);
        return row != nullptr ? row->colorLabel.getColour() : juce::Colour();
    }

    /** The tasks the console started, as "<name>: <state>: <message>" in order. */
    juce::String describeUiTasks()
    {
        juce::StringArray texts;

        for (int i = 0; i < service.uiTasks.getNumElements(); ++i)
            if (auto* task = service.uiTasks.getTypedElement (i))
                texts.add (task->name.get() + ": " + task->status.getMessage());

        return texts.joinIntoString ("\n");
    }

    int getCurrentTab()     { return widget->getTabs()->currentTabIndex.getValue(); }

    /** What a right click on a row offered and whether the entry asked for was picked. */
    struct RowMenuShowing
    {
        juce::String entries;
        bool picked = false;
    };

    /** Opens the menu the operator gets by right-clicking host's row (the row's own menu, or the
        selection's when the row belongs to a wider one), filled as its popup is, and picks the
        enabled entry captioned caption as the popup's answer does: the builder that filled it
        handles the entry's item identifier. The menu and its builder go afterwards, as they do
        once a popup has closed. */
    RowMenuShowing pickFromRowMenu (const juce::String& host, const juce::String& caption)
    {
        RowMenuShowing showing;
        auto* access = flox::getTableMainColumnAccess();
        auto* row = rowOf (host);
        auto* menu = access != nullptr && row != nullptr ? access->createMenuForRow (*row) : nullptr;

        if (menu == nullptr)
            return showing;

        flox::ObjectMenuBuilder builder;
        const auto popup = menu->createPopupMenu (builder);
        showing.entries = flox::test::describeMenuPopup (popup);

        for (juce::PopupMenu::MenuItemIterator it (popup, true); it.next();)
        {
            const auto& item = it.getItem();

            if (item.text == caption && item.isEnabled && item.itemID != 0)
            {
                showing.picked = builder.handleResult (item.itemID);
                break;
            }
        }

        menu->releaseReference (true);
        return showing;
    }

    /** The client editor the "Remote Control" tab shows, or null. */
    LauncherClientDefaultEditor* getClientEditor()
    {
        auto* editor = widget->getContextualEditor();
        return editor != nullptr ? dynamic_cast<LauncherClientDefaultEditor*> (editor->getCurrentWidget()) : nullptr;
    }

    /** Writes the window's picture to the PNG file named by PALVO_CONSOLE_PICTURE, when it is set
        (the README's picture is made so), drawn with the skin of PALVO_CONSOLE_SKINS when set. */
    void writePictureWhenAsked()
    {
        const auto path = juce::SystemStats::getEnvironmentVariable ("PALVO_CONSOLE_PICTURE", {});

        if (path.isEmpty())
            return;

        auto* component = window->getDocumentWindow();
        ASSERT_NE (component, nullptr);
        window->setVisible (true);
        test::pumpUntil ([] { return false; }, 300);
        const auto image = component->createComponentSnapshot (component->getLocalBounds(), true, 1.0f);
        juce::File file (path);
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        ASSERT_TRUE (out.openedOk() && png.writeImageToStream (image, out)) << path;
    }

    flox::MainWindow* window = nullptr;
    PalvoLauncherUIServiceDefaultWidget* widget = nullptr;
    LauncherClientsTable* table = nullptr;
};

TEST_F (ConsoleEndToEndTest, AVersionIsInstalledStartedAnnouncedAndKilledFromTheClientsTable)
{
    // Each launcher runs in UTS and PID namespaces of its own: that takes root, which the tests have
    // in CI. Without it the acceptance cannot be shown, and that is a failure, not a skip.
    ASSERT_EQ (::geteuid(), 0u) << "this test makes namespaces: run it as root (in a private network namespace)";

    const auto presencePort = test::findFreeUdpPort();
    const auto enginePort = test::findFreeUdpPort();
    const auto tcpPort = test::findFreeTcpPort();
    ASSERT_TRUE (test::writeLoopbackConsoleSettings (consoleConfiguration, presencePort, enginePort, tcpPort,
    [&] (PalvoLauncherUIServiceSettings& settings)
    {
        settings.applicationServerAliveTimeout.setValue (2, zek::Notify::no);
        settings.launcherAliveTimeout.setValue (2, zek::Notify::no);
    }));

    const auto skins = juce::SystemStats::getEnvironmentVariable ("PALVO_CONSOLE_SKINS", {});

    if (skins.isNotEmpty())
        service.getSkinStore().setResourcesFolder (juce::File (skins));

    ASSERT_NO_FATAL_FAILURE (startConsole());
    ASSERT_EQ (table->taskList.get(), &service.uiTasks);

    LauncherProcess alpha, beta;
    alpha.spawnOptions.hostName = "alpha";
    alpha.spawnOptions.address = "127.0.0.2";
    beta.spawnOptions.hostName = "Beta";
    beta.spawnOptions.address = "127.0.0.3";

    for (auto* launcher : { &alpha, &beta })
    {
        launcher->tcpPort = tcpPort;
        launcher->presenceTarget = presencePort;
        ASSERT_TRUE (launcher->start()) << launcher->getOutput();
    }

    // Both listed by host name (code-point order), connected, mirrored.
    const auto bothShown = [&]
    {
        for (auto* host : { "alpha", "Beta" })
            if (auto* client = service.findClient (host); client == nullptr || client->getProgramLauncher() == nullptr
                                                             || cellText (host, "launcher state") != "Connected")
                return false;

        return rowLabels() == "Beta,alpha";
    };

    ASSERT_TRUE (test::pumpUntil (bothShown, 10000 * test::waitScale))
        << rowLabels() << "\nalpha: " << alpha.getOutput() << "\nBeta: " << beta.getOutput();
    EXPECT_EQ (cellText ("Beta", "application state"), "Stopped");
    EXPECT_EQ (cellText ("alpha", "application state"), "Stopped");

    auto& alphaClient = *service.findClient ("alpha");
    auto& alphaMirror = *alphaClient.getProgramLauncher();

    // Nothing chosen yet: no row selected, "All Tasks" in front.
    EXPECT_TRUE (table->selectedRowTargets.isEmpty());
    EXPECT_EQ (getCurrentTab(), 0);

    // alpha selected: its remote control in front, the client editor telling its state.
    table->selectTarget (&alphaClient, false, false);
    EXPECT_EQ (widget->getContextualEditor()->caption.get(), "alpha");
    EXPECT_EQ (getCurrentTab(), 1);
    auto* clientEditor = getClientEditor();
    ASSERT_NE (clientEditor, nullptr);
    EXPECT_EQ (clientEditor->getTarget(), &alphaClient);
    EXPECT_EQ (clientEditor->caption.get(), "alpha (Connected)");

    // "Install a version from local file" from alpha's row menu, the file given by the operator's chooser.
    const juce::String versionText = "Palvo-9.1-9.1.8.abcdef";
    launcher::test::TemporaryFolder work;
    const auto zip = endtoend::makeInstallZip (work.get(), versionText, alpha.engineName);
    ASSERT_TRUE (zip.existsAsFile()) << "the zip tool is needed";

    {
        const ScopedLocalFileChooser chooser ([&] (const juce::String&, const juce::String&) { return zip; });
        AlertBoxAnswerer answerer ({});
        const auto showing = pickFromRowMenu ("alpha", "Install a version from local file");
        ASSERT_TRUE (showing.picked) << showing.entries;
        EXPECT_TRUE (answerer.boxes.empty());
    }

    ASSERT_EQ (service.uiTasks.getNumElements(), 1);
    EXPECT_EQ (service.uiTasks.getTypedElement (0)->name.get(), "Upload " + versionText + ".zip on 1 clients");
    EXPECT_EQ (getCurrentTab(), 0) << "a new task brings All Tasks forward";
    EXPECT_TRUE (test::pumpUntil ([&] { return alphaMirror.availableVersions.stableVersions.getNumElements() == 1; },
                                  20000 * test::waitScale))
        << describeUiTasks() << "\n" << alpha.getOutput();

    // An install file over what a launcher takes (a frame's bound): refused red at once, saying why
    // and the limit, and nothing reaches the launcher.
    {
        const auto tooLarge = work.get().getChildFile ("Palvo-9.1-9.1.9.abcdef.zip");
        {
            juce::FileOutputStream out (tooLarge);
            ASSERT_TRUE (out.openedOk() && out.setPosition (300 * 1024 * 1024 - 1) && out.writeByte (1));
        }

        const auto launcherTasks = alphaMirror.tasks.getNumElements();
        const ScopedLocalFileChooser chooser ([&] (const juce::String&, const juce::String&) { return tooLarge; });
        AlertBoxAnswerer answerer ({});
        const auto showing = pickFromRowMenu ("alpha", "Install a version from local file");
        ASSERT_TRUE (showing.picked) << showing.entries;
        ASSERT_EQ (service.uiTasks.getNumElements(), 2);
        auto& refused = *service.uiTasks.getTypedElement (1);
        EXPECT_EQ (refused.name.get(), "Upload Palvo-9.1-9.1.9.abcdef.zip on 1 clients");
        EXPECT_TRUE (test::pumpUntil ([&] { return refused.state.getValue() == zek::TaskState::terminated; }, 1000))
            << describeUiTasks();
        EXPECT_TRUE (refused.status.isError()) << describeUiTasks();
        EXPECT_TRUE (refused.status.getMessage().contains ("too large to send to a launcher")) << describeUiTasks();
        EXPECT_TRUE (refused.status.getMessage().contains ("a launcher takes at most 255.0 MiB")) << describeUiTasks();
        EXPECT_EQ (alphaClient.getNetworkClient().connection.getQueuedBytes(), 0);
        test::pumpUntil ([] { return false; }, 500);
        EXPECT_EQ (alphaMirror.tasks.getNumElements(), launcherTasks);
        tooLarge.deleteFile();
    }

    // "Start application" from the menu: the version dialog answered Ok (its first stable version chosen).
    {
        const auto dialogTexts = startFromRowMenu ("alpha");
        EXPECT_TRUE (dialogTexts.contains ("Version to use")) << dialogTexts;
        EXPECT_TRUE (dialogTexts.contains ("9.1.8")) << dialogTexts;
    }

    EXPECT_EQ (service.uiTasks.getNumElements(), 3);
    EXPECT_EQ (getCurrentTab(), 0);
    EXPECT_TRUE (test::pumpUntil ([&] { return cellText ("alpha", "application state") == "Running"; }, 20000 * test::waitScale))
        << cellText ("alpha", "application state") << "\n" << describeUiTasks() << "\n" << alpha.getOutput();
    EXPECT_EQ (colourOf ("alpha"), LauncherClientTableRow::applicationColour());
    EXPECT_FALSE (alpha.getEngines().empty());

    // The engine announces itself from alpha: a server, green, with its memory and frame rate.
    palvo::PalvoServerInformation engine;
    engine.fill();
    engine.hostName.setValue ("alpha");
    engine.gpuRate.setValue (59.94);
    const juce::uint64 gigabyte = 1024 * 1024 * 1024;
    engine.gpuRamUsage.setValueAndBound (3 * gigabyte, 8 * gigabyte);

    EXPECT_TRUE (test::pumpUntil ([&]
    {
        announceFrom (engine, "127.0.0.2", enginePort);
        return cellText ("alpha", "application state") == "Server Running";
    }, 10000 * test::waitScale)) << cellText ("alpha", "application state");
    EXPECT_EQ (colourOf ("alpha"), LauncherClientTableRow::serverRunningColour());
    EXPECT_DOUBLE_EQ (alphaClient.gpuRate.getValue(), 59.94);
    EXPECT_EQ (alphaClient.gpuRamUsage.getValue(), 3 * gigabyte);
    EXPECT_EQ (alphaClient.gpuRamUsage.getBound(), 8 * gigabyte);
    EXPECT_EQ (cellText ("Beta", "application state"), "Stopped");

    writePictureWhenAsked();

    // "Kill Application" from the menu, asked first and answered Yes; the engine stops announcing itself.
    {
        table->selectTarget (&alphaClient, false, false);
        AlertBoxAnswerer answerer ({ AlertBoxAnswerer::click ("Yes") });
        const auto showing = pickFromRowMenu ("alpha", "Kill Application");
        ASSERT_TRUE (showing.picked) << showing.entries;
        ASSERT_EQ (answerer.boxes.size(), 1u);
        EXPECT_TRUE (answerer.boxes[0].description.contains (
            "Are you really sure you want to launch non cancelable command \"Kill Application\" on following machine(s):"))
            << answerer.boxes[0].description;
        EXPECT_TRUE (answerer.boxes[0].description.contains ("alpha")) << answerer.boxes[0].description;
    }

    EXPECT_EQ (service.uiTasks.getNumElements(), 4);
    EXPECT_TRUE (test::pumpUntil ([&] { return cellText ("alpha", "application state") == "Stopped"; }, 20000 * test::waitScale))
        << cellText ("alpha", "application state") << "\n" << describeUiTasks();
    EXPECT_TRUE (test::pumpUntil ([&] { return alpha.getEngines().empty(); }, 10000 * test::waitScale));
    EXPECT_EQ (colourOf ("alpha"), LauncherClientTableRow::otherColour());
    EXPECT_EQ (cellText ("Beta", "application state"), "Stopped");
    EXPECT_EQ (cellText ("Beta", "launcher state"), "Connected");

    // The engine is gone: its last memory and frame rate are not shown as live.
    EXPECT_TRUE (test::pumpUntil ([&] { return alphaClient.gpuRate.getValue() == 0.0 && alphaClient.gpuRamUsage.getBound() == 0; },
                                  5000 * test::waitScale))
        << alphaClient.gpuRate.getValue() << " " << alphaClient.gpuRamUsage.getValue();

    // Started again, it announces itself again: live figures, and the row shows alpha's version.
    startFromRowMenu ("alpha");
    EXPECT_TRUE (test::pumpUntil ([&]
    {
        announceFrom (engine, "127.0.0.2", enginePort);
        return cellText ("alpha", "application state") == "Server Running";
    }, 20000 * test::waitScale)) << cellText ("alpha", "application state") << "\n" << describeUiTasks();
    EXPECT_DOUBLE_EQ (alphaClient.gpuRate.getValue(), 59.94);
    EXPECT_EQ (alphaClient.gpuRamUsage.getBound(), 8 * gigabyte);
    EXPECT_NE (cellObject ("alpha", "version"), nullptr);

    // Beta hangs (its launcher stopped), and the operator kills its application: the call waits for
    // an answer that does not come, while the table goes on.
    const auto betaProgram = endtoend::getOnlyChildProcess (beta.getPid());
    ASSERT_GT (betaProgram, 0);
    ASSERT_EQ (::kill (betaProgram, SIGSTOP), 0);
    const struct Resume { int pid; ~Resume() { ::kill (pid, SIGCONT); } } resumeBeta { betaProgram };

    {
        table->selectTarget (service.findClient ("Beta"), false, false);
        AlertBoxAnswerer answerer ({ AlertBoxAnswerer::click ("Yes") });
        const auto showing = pickFromRowMenu ("Beta", "Kill Application");
        ASSERT_TRUE (showing.picked) << showing.entries;
    }

    ASSERT_EQ (service.uiTasks.getNumElements(), 6);
    auto& killOnBeta = *service.uiTasks.getTypedElement (5);
    EXPECT_TRUE (test::pumpUntil ([&] { return killOnBeta.state.getValue() == zek::TaskState::running; }, 2000));

    // alpha's launcher dies meanwhile: its row follows within 2 s.
    ASSERT_TRUE (alpha.kill (SIGKILL));
    const auto alphaGone = [&] { return rowOf ("alpha") != nullptr && cellText ("alpha", "launcher state") != "Connected"; };
    EXPECT_TRUE (test::pumpUntil (alphaGone, 2000)) << cellText ("alpha", "launcher state") << "\n" << describeUiTasks();

    // Its row keeps nothing of it as if live: no version, and once its engine's announcements have
    // stopped for their alive time-out, no GPU memory and no frame rate.
    EXPECT_TRUE (test::pumpUntil ([&] { return cellObject ("alpha", "version") == nullptr; }, 2000));
    EXPECT_TRUE (test::pumpUntil ([&] { return alphaClient.gpuRate.getValue() == 0.0 && alphaClient.gpuRamUsage.getBound() == 0; },
                                  5000 * test::waitScale))
        << alphaClient.gpuRate.getValue() << " " << alphaClient.gpuRamUsage.getValue();

    // Beta, silent, is shown dead after its alive time-out, and the call ends red, naming it.
    EXPECT_TRUE (test::pumpUntil ([&] { return cellText ("Beta", "launcher state") == "Dead"; }, 5000 * test::waitScale))
        << cellText ("Beta", "launcher state");
    EXPECT_TRUE (test::pumpUntil ([&] { return killOnBeta.state.getValue() == zek::TaskState::terminated; }, 5000 * test::waitScale))
        << describeUiTasks();
    EXPECT_TRUE (killOnBeta.status.isError()) << describeUiTasks();
    EXPECT_TRUE (killOnBeta.status.getMessage().contains ("Beta")) << describeUiTasks();
}

TEST_F (ConsoleEndToEndTest, AfterItsLauncherRestartsTheVersionCellShowsTheCurrentVersionAgain)
{
    const auto presencePort = test::findFreeUdpPort();
    const auto tcpPort = test::findFreeTcpPort();
    ASSERT_TRUE (test::writeLoopbackConsoleSettings (consoleConfiguration, presencePort, test::findFreeUdpPort(), tcpPort));
    ASSERT_NO_FATAL_FAILURE (startConsole());

    LauncherProcess here;
    here.tcpPort = tcpPort;
    here.presenceTarget = presencePort;
    ASSERT_TRUE (here.start()) << here.getOutput();
    const auto host = juce::SystemStats::getComputerName();
    const auto mirror = [&]
    {
        auto* client = service.findClient (host);
        return client != nullptr ? client->getProgramLauncher() : nullptr;
    };
    ASSERT_TRUE (test::pumpUntil ([&] { return mirror() != nullptr; }, 10000 * test::waitScale)) << here.getOutput();

    // A version installed and started from the row's menu: the launcher's current one, running.
    const juce::String versionText = "Palvo-9.1-9.1.8.abcdef";
    launcher::test::TemporaryFolder work;
    const auto zip = endtoend::makeInstallZip (work.get(), versionText, here.engineName);
    ASSERT_TRUE (zip.existsAsFile()) << "the zip tool is needed";

    {
        const ScopedLocalFileChooser chooser ([&] (const juce::String&, const juce::String&) { return zip; });
        AlertBoxAnswerer answerer ({});
        ASSERT_TRUE (pickFromRowMenu (host, "Install a version from local file").picked);
    }

    ASSERT_TRUE (test::pumpUntil ([&] { return mirror() != nullptr && mirror()->availableVersions.stableVersions.getNumElements() == 1; },
                                  20000 * test::waitScale)) << describeUiTasks() << "\n" << here.getOutput();
    startFromRowMenu (host);
    ASSERT_TRUE (test::pumpUntil ([&] { return mirror() != nullptr && mirror()->applicationRunning.getValue(); }, 20000 * test::waitScale))
        << describeUiTasks() << "\n" << here.getOutput();

    auto* tableWidget = dynamic_cast<LauncherClientsTableEditor*> (widget->findChildByIdentifier ("launcherClientsTableEditor", true, 20))
                            ->getTableWidget();
    ASSERT_NE (tableWidget, nullptr);

    // What the table widget shows in the version cell of this machine's row.
    const auto shownVersion = [&]
    {
        flox::test::deliverTableWidgetTriggers (*tableWidget);
        auto* client = service.findClient (host);

        for (int i = 0; auto* rowWidget = tableWidget->getRowWidget (i); ++i)
            if (auto* row = rowWidget->getTypedTarget(); row != nullptr && row->getTarget() == client)
                if (auto* cells = dynamic_cast<flox::DefaultTableRowWidget*> (rowWidget))
                    if (auto* combo = dynamic_cast<flox::ComboBoxWeakPointerWidget*> (cells->findCell ("version")))
                        if (auto* box = combo->getContentComponent())
                            return box->getText();

        return juce::String ("<no cell>");
    };

    EXPECT_TRUE (test::pumpUntil ([&] { return shownVersion() == "9.1.8"; }, 5000)) << shownVersion();

    // The launcher restarts, twice, its engine running on: once it has listed its versions, the
    // cell shows its current one.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        ASSERT_TRUE (here.kill (SIGKILL));
        ASSERT_TRUE (test::pumpUntil ([&] { return mirror() == nullptr; }, 10000 * test::waitScale));
        ASSERT_TRUE (here.restart()) << here.getOutput();
        ASSERT_TRUE (test::pumpUntil ([&]
        {
            return mirror() != nullptr && mirror()->availableVersions.stableVersions.getNumElements() == 1
                && mirror()->applicationRunning.getValue();
        }, 20000 * test::waitScale)) << here.getOutput();

        EXPECT_TRUE (test::pumpUntil ([&] { return shownVersion() == "9.1.8"; }, 3000)) << shownVersion();
    }

    here.killEngines();
}

//==============================================================================
/** The arguments process pid runs with, joined by spaces, its program by its file name. */
juce::String readCommandLine (int pid)
{
    // Read as a stream: /proc gives its files no size. The arguments end with a zero byte each.
    std::ifstream in ("/proc/" + std::to_string (pid) + "/cmdline", std::ios::binary);
    const std::string bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    juce::StringArray arguments;
    size_t start = 0;

    for (size_t end = bytes.find ('\0'); end != std::string::npos; start = end + 1, end = bytes.find ('\0', start))
        arguments.add (juce::String::fromUTF8 (bytes.data() + start, (int) (end - start)));

    if (! arguments.isEmpty())
        arguments.set (0, juce::File (arguments[0]).getFileName());

    return arguments.joinIntoString (" ");
}

/** What a service reports, as text. */
struct CollectingView : public zek::TextExecutionContextView
{
    void write (const juce::String& t) override     { text << t; }
    void flush() override {}

    juce::String text;
};

TEST_F (ConsoleEndToEndTest, TheRealEngineIsInstalledByTheToolShownRunningPacedFromAMirrorRestartedAfterACrashAndKilled)
{
    ASSERT_EQ (::geteuid(), 0u) << "this test makes namespaces: run it as root (in a private network namespace)";

    const auto installFile = test::findEngineInstallFile();
    ASSERT_TRUE (installFile.existsAsFile()) << "the target PalvoInstallFile makes it in " << PALVO_INSTALL_FILE_FOLDER;
    const auto versionText = installFile.getFileNameWithoutExtension();

    // The console hears the engines where they announce themselves, on 1993 of every address.
    const auto presencePort = test::findFreeUdpPort();
    const auto tcpPort = test::findFreeTcpPort();
    ASSERT_TRUE (test::writeConsoleSettings (consoleConfiguration, [&] (PalvoLauncherUIServiceSettings& settings)
    {
        settings.listeningAdapter.setValue ("0.0.0.0", zek::Notify::no);
        settings.listeningBroadcastPort.setValue (presencePort, zek::Notify::no);
        settings.listeningApplicationServerBroadcastPort.setValue (1993, zek::Notify::no);
        settings.serverConnectionPort.setValue (tcpPort, zek::Notify::no);
        // The default: a frame that a loaded machine holds up for a second or two leaves the engine
        // shown as running.
        settings.applicationServerAliveTimeout.setValue (5, zek::Notify::no);
        settings.launcherAliveTimeout.setValue (2, zek::Notify::no);
    }));

    ASSERT_NO_FATAL_FAILURE (startConsole());

    // alpha restarts its engine when it stops. The engine's configuration puts its server on
    // alpha's address, so that a restart (without the first start's arguments) serves there too; a
    // free port stands for 5186, which another test's engine may hold on every address.
    LauncherProcess alpha;
    alpha.engineName = "Palvo";
    alpha.autoRestart = true;
    alpha.spawnOptions.hostName = "alpha";
    alpha.spawnOptions.address = "127.0.0.2";
    alpha.presenceTarget = presencePort;
    alpha.tcpPort = tcpPort;
    const auto enginePort = test::findFreeTcpPort();
    const auto engineConfiguration = alpha.getHome().getChildFile (".config/Palvo/configs/Engine_9_1_8.configuration");
    ASSERT_TRUE (engineConfiguration.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (engineConfiguration.replaceWithText ("'EngineConfiguration \n{\n  network = {address = {localIp = \"127.0.0.2\", localPort = "
                                                      + juce::String (enginePort) + "}}\n}\n"));
    ASSERT_TRUE (alpha.start()) << alpha.getOutput();
    ASSERT_TRUE (test::pumpUntil ([&] { return cellText ("alpha", "launcher state") == "Connected"; }, 10000 * test::waitScale))
        << rowLabels() << "\n" << alpha.getOutput();
    auto& alphaClient = *service.findClient ("alpha");

    // The tool installs the engine's install file and starts it on alpha's address.
    const auto launcherAddress = "127.0.0.2:" + juce::String (alpha.tcpPort);
    juce::String output;
    ASSERT_EQ (test::runLauncherTool ({ "install", launcherAddress, installFile.getFullPathName() }, output), 0) << output;
    ASSERT_EQ (test::runLauncherTool ({ "start", launcherAddress, versionText, "--address", "127.0.0.2" }, output), 0) << output;
    const auto started = juce::Time::getMillisecondCounterHiRes();

    // Announced from alpha: a server, green, at the engine's 50 frames a second.
    const auto engineOutput = [&]
    {
        return alpha.getOutput() + "\n" + describeUiTasks() + test::readEngineLogs (alpha);
    };
    // Within 10 s; a checked build (the engine itself runs checked too) on a loaded machine is granted
    // twice that.
    const int announceLimitMs = (zek::memoryAccessesAreChecked ? 20000 : 10000) * test::waitScale;
    ASSERT_TRUE (test::pumpUntil ([&] { return cellText ("alpha", "application state") == "Server Running"; }, announceLimitMs))
        << cellText ("alpha", "application state") << "\n" << engineOutput();
    const auto announcedAfter = juce::Time::getMillisecondCounterHiRes() - started;
    EXPECT_EQ (colourOf ("alpha"), LauncherClientTableRow::serverRunningColour());
    EXPECT_TRUE (test::pumpUntil ([&] { return std::abs (alphaClient.gpuRate.getValue() - 50.0) <= 1.0; }, 5000 * test::waitScale))
        << alphaClient.gpuRate.getValue();
    EXPECT_EQ (cellObject ("alpha", "FPS"), &alphaClient.gpuRate);
    const auto engines = test::getLiveEngines (alpha);
    ASSERT_EQ (engines.size(), 1u);
    EXPECT_EQ (readCommandLine (engines.front()), "Palvo --address 127.0.0.2");

    // A client mirrors the engine over its server and asks for 25 frames a second.
    zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<endtoend::EndToEndTestLibrary>());
    const struct Unregister { ~Unregister() { zek::TopLevelLibrary::getInstance()->removeLibrary ("LauncherEndToEndTests"); } } unregister;
    endtoend::EndToEndConsole engineSide;
    engineSide.space.name.setValue ("engine", zek::Notify::no);
    auto* engineSideReports = new CollectingView();
    engineSide.getExecutionContext().addView (std::unique_ptr<zek::ExecutionContextView> (engineSideReports));
    program.addService (engineSide);
    const struct Remove { zek::Program& program; zek::Service& service; ~Remove() { program.removeService (service); } } removeEngineSide { program, engineSide };
    endtoend::DecodingListener decoding;
    zek::NetworkClient engineClient;
    const struct Close { zek::NetworkClient& client; ~Close() { client.stop (4000); client.connection.setListener (nullptr); } } closeEngineClient { engineClient };
    palvo::Engine* engine = nullptr;
    juce::String shownVideoRam;

    {
        const zek::Service::ScopedCurrent current { &engineSide };
        engineClient.connection.setListener (&decoding);
        engineClient.connect (zek::HostIdentifier ("127.0.0.2"), zek::NetworkAddress ("127.0.0.2", enginePort));
        ASSERT_TRUE (engineClient.waitUntilConnected (10000 * test::waitScale));
        auto* rendering = engineClient.connection.getMessageProcessor ("console", "rendering");
        ASSERT_NE (rendering, nullptr);
        ASSERT_TRUE (zek::requestMirroringBlocking (engineSide.space, "engine", *rendering, 10000 * test::waitScale)) << engineOutput() << "\nthe client: " << engineSideReports->text;
        engine = dynamic_cast<palvo::Engine*> (engineSide.space.getRoot());
        ASSERT_NE (engine, nullptr);

        // GPU MEM shows what the engine reports of its video memory.
        auto& videoRam = engine->graphicsContextProperties.videoRamUsage;
        EXPECT_TRUE (engineSide.waitUntil ("the engine's video memory", [&]
        {
            return alphaClient.gpuRamUsage.getValue() == videoRam.getValue() && alphaClient.gpuRamUsage.getBound() == videoRam.getBound();
        }, 5000 * test::waitScale)) << videoRam.getValue() << " / " << videoRam.getBound() << " shown "
                                    << alphaClient.gpuRamUsage.getValue() << " / " << alphaClient.gpuRamUsage.getBound();
        EXPECT_EQ (cellObject ("alpha", "GPU MEM"), &alphaClient.gpuRamUsage);
        shownVideoRam = juce::String (alphaClient.gpuRamUsage.getValue()) + " / " + juce::String (alphaClient.gpuRamUsage.getBound());

        engineSide.space.enableTransactions (rendering);
        auto& rate = engine->configuration.general.requestedFrameRate;
        const zek::TransactionScope scope ("Frame rate", rate);
        rate.p.setValue (25);
        rate.q.setValue (1);
    }

    // Within 3 s: the change reaches the engine, its 20-frame rate window fills at the new pace and
    // the next announcement carries it. A checked build (the engine itself runs checked too) on a
    // loaded machine is granted twice that.
    const auto asked = juce::Time::getMillisecondCounterHiRes();
    const int pacingLimitMs = (zek::memoryAccessesAreChecked ? 6000 : 3000) * test::waitScale;
    EXPECT_TRUE (test::pumpUntil ([&] { return std::abs (alphaClient.gpuRate.getValue() - 25.0) <= 1.0; }, pacingLimitMs))
        << alphaClient.gpuRate.getValue() << " (0: no announcement for " << service.settings.applicationServerAliveTimeout.getValue()
        << " s)\n" << engineOutput();
    const auto pacedAfter = juce::Time::getMillisecondCounterHiRes() - asked;

    {
        const zek::Service::ScopedCurrent current { &engineSide };
        engineSide.space.disableTransactions();
        engineClient.stop (4000);
    }

    // The engine crashes (kill -9): alpha starts it again at its next update. The new engine takes
    // the port at once, as its start reaches its server (how long its start takes depends on the
    // build and the machine's load), and announces itself a period after listening.
    const auto crashed = test::getLiveEngines (alpha);
    ASSERT_EQ (crashed.size(), 1u);
    ASSERT_EQ (::kill (crashed.front(), SIGKILL), 0);
    const auto killed = juce::Time::getMillisecondCounterHiRes();
    std::vector<int> restarted;
    ASSERT_TRUE (test::pumpUntil ([&] { restarted = test::getLiveEngines (alpha); return ! restarted.empty() && restarted != crashed; },
                                  5000 * test::waitScale)) << engineOutput();
    const auto restartedAfter = juce::Time::getMillisecondCounterHiRes() - killed;

    ASSERT_TRUE (test::pumpUntil ([&]
    {
        juce::StreamingSocket probe;
        return probe.connect ("127.0.0.2", enginePort, 100);
    }, 20000 * test::waitScale)) << engineOutput();
    // On the clock of the console, whose clients time their announcements by it.
    const auto listening = service.getTime();
    const auto listeningAfter = juce::Time::getMillisecondCounterHiRes() - killed;
    EXPECT_EQ (test::getLiveEngines (alpha), restarted);
    // Its first announcement leaves one period (1 s) after its server starts, at the first frame
    // after that; the first frames of a new engine compile its shaders, which a loaded machine can
    // stretch to seconds: 6 s are granted (12 s where memory accesses are checked).
    const int reannounceLimitMs = (zek::memoryAccessesAreChecked ? 12000 : 6000) * test::waitScale;
    EXPECT_TRUE (test::pumpUntil ([&] { return alphaClient.getLastAnnouncementTime() >= listening; }, reannounceLimitMs))
        << engineOutput();
    const auto reannouncedAfter = alphaClient.getLastAnnouncementTime() - listening;
    EXPECT_FALSE (engineOutput().contains ("Could not")) << engineOutput();
    EXPECT_EQ (cellText ("alpha", "application state"), "Server Running");
    EXPECT_TRUE (alphaClient.getProgramLauncher() != nullptr && alphaClient.getProgramLauncher()->status.isSuccess());

    // "Kill Application" from the menu: the engine ends and stays stopped, automatic restart held back.
    {
        table->selectTarget (&alphaClient, false, false);
        AlertBoxAnswerer answerer ({ AlertBoxAnswerer::click ("Yes") });
        const auto showing = pickFromRowMenu ("alpha", "Kill Application");
        ASSERT_TRUE (showing.picked) << showing.entries;
    }

    EXPECT_TRUE (test::pumpUntil ([&] { return cellText ("alpha", "application state") == "Stopped"; }, 20000 * test::waitScale))
        << cellText ("alpha", "application state") << "\n" << engineOutput();
    test::pumpUntil ([] { return false; }, 1000);
    EXPECT_TRUE (test::getLiveEngines (alpha).empty());
    EXPECT_EQ (cellText ("alpha", "application state"), "Stopped");

    std::cout << "announced " << announcedAfter << " ms after the start with " << shownVideoRam << " bytes of video memory, paced at 25 fps after " << pacedAfter
              << " ms; after the crash: started again in " << restartedAfter << " ms, listening in " << listeningAfter
              << " ms, announced " << reannouncedAfter << " ms after listening" << std::endl;
}

} // namespace
} // namespace launcher
