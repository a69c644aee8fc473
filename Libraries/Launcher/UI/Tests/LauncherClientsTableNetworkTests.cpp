/*
 * Runs the clients table's editor against a launcher reached over a real connection, so the rows
 * are checked with data that came by mirroring instead of being put there by hand. The fixture
 * keeps two clients in one vector, connects one of them and leaves the other with an address where
 * nothing answers. The tests pump the clients until a condition holds and only then look at rows,
 * cells and widgets. They cover a mirrored row beside an unmirrored one, what a disconnect leaves
 * in the cells, and deletion through the table widget's key handling.
 */
#include "Flox/Table/Tests/TableWidgetTestSupport.h"
#include "Launcher/UI/LauncherClientTableRow.h"
#include "Launcher/UI/LauncherClientsTable.h"
#include "Launcher/UI/LauncherClientsTableEditor.h"
#include "Launcher/UI/SoftwareVersionWeakPointerDefaultWidget.h"
#include "Launcher/UI/Tests/RemoteCallTestSupport.h"

namespace launcher::uitest
{
namespace
{
//==============================================================================
/** The clients table's editor over a clients vector in the console's tree, as the console shows
    its clients: "alpha" connects to the real launcher at 127.0.0.2, "Beta" stays dead. */
class ClientsTableNetworkTest : public RemoteCallTest
{
protected:
    ClientsTableNetworkTest()
    {
        clients.setParent (&console);
    }

    // The editor is made here and not in the constructor because a failed ASSERT has to return
    // from the function, which a constructor does not allow. It is aimed at the vector while that
    // is still empty, so both rows come from the later appends.
    void SetUp() override
    {
        RemoteCallTest::SetUp();

        editor = dynamic_cast<LauncherClientsTableEditor*> (zek::findClass ("LauncherClientsTableEditor")->createObject());
        ASSERT_NE (editor, nullptr);
        editor->addReference();
        editor->setTarget (&clients, true);
        editor->setBounds (0, 0, 900, 200);
        editor->initialize();

        // Name and address are in place before the append, so they can be set without
        // notification: no row is there yet to follow them.
        beta = new LauncherClient();
        beta->identifier.setValue ("Beta", zek::Notify::no);
        beta->alivePacketInitialAddress.host.setValue (deadAddress, zek::Notify::no);
        alpha = new LauncherClient();
        clients.append (beta, true);
        clients.append (alpha, true);
        // alpha gets its name through this call and not through its identifier; the first test
        // expects the row's label to equal alphaName afterwards.
        alpha->connect (alphaName, zek::NetworkAddress (launcherAddress, tcpPort), tcpPort);
    }

    // Also runs when SetUp stopped early, hence the null check. The editor is taken down before
    // the clients that its rows point to.
    ~ClientsTableNetworkTest() override
    {
        if (editor != nullptr)
        {
            editor->deinitialize();
            editor->releaseReference (true);
        }

        clients.clear (false);
    }

    // Updates each client on every poll before asking the condition, so the condition sees the
    // state after the newest update. The element count is read afresh each time, which lets the
    // same loop serve an emptied vector.
    bool runClientsUntil (const std::function<bool()>& condition)
    {
        return console.waitUntil ("the table's clients", [&]
        {
            for (int i = 0; i < clients.getNumElements(); ++i)
                clients.getTypedElement (i)->update (console.getExecutionContext());

            return condition();
        }, 10000 * test::waitScale);
    }

    LauncherClientTableRow* rowOf (LauncherClient* client)
    {
        return dynamic_cast<LauncherClientTableRow*> (editor->getTable()->findRow (client));
    }

    static juce::StringArray cellNames (flox::ObjectTableRow& row)
    {
        juce::StringArray names;

        for (auto& cell : row.getCells())
            names.add (cell.declaration->getName());

        return names;
    }

    zek::OwnedVector<LauncherClient> clients;
    LauncherClientsTableEditor* editor = nullptr;
    // Both are plain pointers to clients that the vector owns. They dangle once the vector deletes
    // its elements, so a test that deletes rows sets them to null.
    LauncherClient* alpha = nullptr;
    LauncherClient* beta = nullptr;
};

TEST_F (ClientsTableNetworkTest, AMirroredLauncherFillsItsRowAndTheDeadOneKeepsTheClientColumns)
{
    const auto red = juce::Colour::fromFloatRGBA (1.0f, 0.0f, 0.0f, 1.0f);
    const juce::String clientSide = "address|launcher state|application state|connected|GPU MEM|FPS";

    // Being connected is not enough here: the version cell is checked below, so the wait also asks
    // for the mirrored launcher and its single stable version.
    ASSERT_TRUE (runClientsUntil ([this]
    {
        auto* launcher = alpha->getProgramLauncher();
        return alpha->isConnected() && launcher != nullptr && launcher->availableVersions.stableVersions.getNumElements() == 1;
    })) << "alpha never mirrored its launcher";

    auto* alphaRow = rowOf (alpha);
    auto* betaRow = rowOf (beta);
    ASSERT_NE (alphaRow, nullptr);
    ASSERT_NE (betaRow, nullptr);

    // alpha: this machine (bold), connected with its engine stopped (red), every cell filled.
    EXPECT_EQ (alphaRow->label.getValue(), alphaName);
    EXPECT_TRUE (alphaRow->labelBold.getValue());
    EXPECT_EQ (alpha->launcherState.getValue(), LauncherState::connected);
    EXPECT_EQ (alphaRow->colorLabel.getColour(), red);
    EXPECT_EQ (alphaRow->getMirroredLauncher(), alpha->getProgramLauncher());
    EXPECT_EQ (cellNames (*alphaRow).joinIntoString ("|"),
               "address|launcher state|application state|version|last status|auto restart|running|connected|GPU MEM|FPS");

    // Its version cell offers the mirrored launcher's versions.
    {
        auto* widget = alphaRow->createCellWidget (alphaRow->getCellIndex ("version"));
        ASSERT_NE (widget, nullptr);
        // The test holds a reference of its own while it questions the widget, and gives it back
        // at the end of the block.
        widget->addReference();
        auto* combo = dynamic_cast<SoftwareVersionWeakPointerDefaultWidget*> (widget);
        ASSERT_NE (combo, nullptr);
        std::vector<flox::ComboBoxWeakPointerWidget::Choice> choices;
        combo->collectChoices (choices);
        ASSERT_EQ (choices.size(), 1u);
        EXPECT_EQ (choices[0].object, alpha->getProgramLauncher()->availableVersions.stableVersions.getElement (0));
        widget->releaseReference();
    }

    // Beta: red, not bold, the client's columns only.
    EXPECT_EQ (betaRow->label.getValue(), "Beta");
    EXPECT_FALSE (betaRow->labelBold.getValue());
    EXPECT_EQ (betaRow->colorLabel.getColour(), red);
    EXPECT_EQ (cellNames (*betaRow).joinIntoString ("|"), clientSide);

    // The connection goes and the mirror is cleared: alpha's launcher cells show nothing.
    alpha->disconnect();
    EXPECT_EQ (alphaRow->getMirroredLauncher(), nullptr);

    for (auto* name : { "version", "last status", "auto restart", "running" })
    {
        const auto index = alphaRow->getCellIndex (name);
        // A negative index would mean that the cell is gone. The cells must still be there, with
        // an object pointer that now yields null.
        ASSERT_GE (index, 0) << name;
        EXPECT_EQ (alphaRow->getCells()[(size_t) index].object->get(), nullptr) << name;
    }
}

TEST_F (ClientsTableNetworkTest, DeletingTheRowsOfAConnectedAndADeadClientDropsBoth)
{
    ASSERT_TRUE (runClientsUntil ([this] { return alpha->isConnected() && alpha->getProgramLauncher() != nullptr; }));

    auto* tableWidget = editor->getTableWidget();
    ASSERT_NE (tableWidget, nullptr);
    flox::test::deliverTableWidgetTriggers (*tableWidget);

    auto& table = *editor->getTable();
    table.selectAccessibleRow (0, false);
    // The second argument adds to the selection instead of replacing it, so the key press below
    // applies to both rows.
    table.selectAccessibleRow (1, true);
    EXPECT_TRUE (tableWidget->keyPressed (juce::KeyPress (juce::KeyPress::deleteKey), nullptr));
    alpha = beta = nullptr;
    EXPECT_EQ (clients.getNumElements(), 0);
    EXPECT_EQ (table.getNumAccessibleRows(), 0);

    // The console keeps running without them, and its launcher with it.
    EXPECT_TRUE (runClientsUntil ([] { return true; }));
    EXPECT_TRUE (service->isRunning());
}

} // namespace
} // namespace launcher::uitest
