/*
 * Checks the two address widgets, which lay an address out as a horizontal row: a host or adapter
 * field, a ":" and a port field. The tests put a widget on an address of the fixture, read the row
 * through describeRow and compare the fields' targets with the address's own variables. A call of
 * setTarget followed by updateTarget rebuilds the row for another address. A target that is
 * missing or of the other kind leaves a single "<bad target>" label. doubleDotLabel is followed
 * along the way: it has to point at the ":" of the current row, or at nothing.
 */
#include "Flox/ValueWidget/ConfigurableStringDefaultWidget.h"
#include "Flox/ValueWidget/NetworkAddressDefaultWidget.h"
#include "Flox/ValueWidget/Tests/TextWidgetTestSupport.h"

namespace flox::test
{
namespace
{

using NetworkAddressWidgetTest = TextWidgetTest;

/** The row's widgets as "caption[+stretch]" (the class's friendly name for a widget without caption),
    blank-separated. */
juce::String describeRow (StackLayout& row)
{
    juce::StringArray parts;

    for (int i = 0; i < row.getNumWidgets(); ++i)
    {
        auto* child = row.getWidget (i);
        auto text = child->caption.getValue().isNotEmpty() ? child->caption.getValue() : child->getClass()->getName();
        // Both directions must stretch to earn the suffix; a widget that stretches in one
        // direction is listed by its bare text.
        if (child->layoutOptions.stretchInParentHorizontal.getValue() && child->layoutOptions.stretchInParentVertical.getValue())
            text << "+stretch";

        parts.add (text);
    }

    return parts.joinIntoString (" ");
}

TEST_F (NetworkAddressWidgetTest, ALocalAddressShowsAdapterColonAndAStretchingPortEachOnItsVariable)
{
    texts->listening.localIp.setValue ("0.0.0.0");
    texts->listening.localPort.setValue (5000);
    auto* widget = make<LocalNetworkAddressDefaultWidget> ("LocalNetworkAddressDefaultWidget", &texts->listening, true, 200, 20);
    ASSERT_NE (widget, nullptr);
    auto& row = widget->widget;

    EXPECT_EQ (row.orientation.getValue(), StackLayout::horizontal);
    ASSERT_EQ (row.getNumWidgets(), 3);
    // The port's class name is read from the row itself, so the comparison below fixes its
    // position and its stretching but leaves open which widget class serves the port.
    const auto port = row.getWidget (2)->getClass()->getName();
    EXPECT_EQ (describeRow (row), zek::findClass ("ConfigurableStringDefaultWidget")->getName() + " : " + port + "+stretch");
    EXPECT_EQ (widget->doubleDotLabel.get(), row.getWidget (1));

    auto* adapter = dynamic_cast<ObjectValueWidget*> (row.getWidget (0));
    auto* portField = dynamic_cast<ObjectValueWidget*> (row.getWidget (2));
    // A fatal check, because both pointers are dereferenced right after it.
    ASSERT_TRUE (adapter != nullptr && portField != nullptr);
    EXPECT_EQ (adapter->getTarget(), &texts->listening.localIp);
    EXPECT_EQ (portField->getTarget(), &texts->listening.localPort);

    // Another address rebuilds the row for it: new fields on the new variables.
    zek::LocalNetworkAddress other ("127.0.0.1", 7000);
    widget->setTarget (&other, true);
    widget->updateTarget();
    ASSERT_EQ (row.getNumWidgets(), 3);
    EXPECT_EQ (dynamic_cast<ObjectValueWidget*> (row.getWidget (0))->getTarget(), &other.localIp);
    EXPECT_EQ (dynamic_cast<ObjectValueWidget*> (row.getWidget (2))->getTarget(), &other.localPort);
    EXPECT_EQ (widget->doubleDotLabel.get(), row.getWidget (1));
    // other lives on this function's stack and the widget is not released here, so the widget goes
    // back to the fixture's address before other is destroyed.
    widget->setTarget (&texts->listening, true);
    widget->updateTarget();
}

TEST_F (NetworkAddressWidgetTest, ARemoteAddressShowsHostColonAndPort)
{
    texts->remote.host.setValue ("studio.local");
    texts->remote.port.setValue (5000);
    auto* widget = make<NetworkAddressDefaultWidget> ("NetworkAddressDefaultWidget", &texts->remote, true, 200, 20);
    ASSERT_NE (widget, nullptr);
    auto& row = widget->widget;

    // The host's text widget is not registered yet: the look-and-feel gives none, and the row
    // holds ":" and the port; once there is one, it comes first, on the host.
    const int hostFields = row.getNumWidgets() - 2;
    // Two layouts pass, with 2 or 3 widgets. hostFields then doubles as an index: the ":" sits at
    // hostFields and the port at hostFields + 1, which is 0 and 1 without a host field, 1 and 2
    // with one.
    ASSERT_TRUE (hostFields == 0 || hostFields == 1) << describeRow (row);
    if (hostFields == 1)
        EXPECT_EQ (dynamic_cast<ObjectValueWidget*> (row.getWidget (0))->getTarget(), &texts->remote.host);

    EXPECT_EQ (row.getWidget (hostFields)->caption.getValue(), ":");
    EXPECT_EQ (widget->doubleDotLabel.get(), row.getWidget (hostFields));
    auto* port = dynamic_cast<ObjectValueWidget*> (row.getWidget (hostFields + 1));
    ASSERT_NE (port, nullptr);
    EXPECT_EQ (port->getTarget(), &texts->remote.port);
    EXPECT_TRUE (describeRow (row).endsWith ("+stretch")) << describeRow (row);

    // The look-and-feel finds both widgets by the value's class.
    const std::pair<zek::Object*, const char*> byClass[] =
    {
        { &texts->remote, "NetworkAddressDefaultWidget" },
        { &texts->listening, "LocalNetworkAddressDefaultWidget" },
    };

    for (auto [target, widgetClass] : byClass)
    {
        // No widget class is named here, so the choice rests on the target alone.
        auto* found = createDefaultValueWidget (target, nullptr);
        ASSERT_NE (found, nullptr);
        found->addReference();
        widgets.push_back (found);
        EXPECT_EQ (found->getClass(), zek::findClass (widgetClass));
    }
}

TEST_F (NetworkAddressWidgetTest, WithoutAnAddressTheRowHoldsOnlyBadTarget)
{
    // A remote address is a valid object of the wrong kind for this widget, and has to end in the
    // same label as null. The casts give both list elements one type, which the loop needs.
    for (auto* target : { static_cast<zek::Object*> (nullptr), static_cast<zek::Object*> (&texts->remote) })
    {
        auto* widget = make<LocalNetworkAddressDefaultWidget> ("LocalNetworkAddressDefaultWidget", target, true, 200, 20);
        ASSERT_NE (widget, nullptr);
        EXPECT_EQ (describeRow (widget->widget), "<bad target>");
        EXPECT_EQ (widget->doubleDotLabel.get(), nullptr);
    }

    // The mirror case: here the local address is the wrong kind.
    for (auto* target : { static_cast<zek::Object*> (nullptr), static_cast<zek::Object*> (&texts->listening) })
    {
        auto* widget = make<NetworkAddressDefaultWidget> ("NetworkAddressDefaultWidget", target, true, 200, 20);
        ASSERT_NE (widget, nullptr);
        EXPECT_EQ (describeRow (widget->widget), "<bad target>");
    }

    // A row that loses its address shows the label too, and forgets its ":".
    auto* widget = make<NetworkAddressDefaultWidget> ("NetworkAddressDefaultWidget", &texts->remote, true, 200, 20);
    ASSERT_NE (widget, nullptr);
    // The label has to exist at first, otherwise the null check at the end would hold without the
    // row having lost anything.
    ASSERT_NE (widget->doubleDotLabel.get(), nullptr);
    widget->setTarget (nullptr, true);
    widget->updateTarget();
    EXPECT_EQ (describeRow (widget->widget), "<bad target>");
    EXPECT_EQ (widget->doubleDotLabel.get(), nullptr) << "the weak pointer empties with its label";
}

} // namespace
} // namespace flox::test
