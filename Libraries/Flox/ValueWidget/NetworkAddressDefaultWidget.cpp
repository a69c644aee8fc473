/*
 * Builds address editors as a row of two default widgets around a colon label. Each address type's
 * fillStack picks its two variables and hands them to the shared fillAddressRow, which adds the
 * parts from left to right and points doubleDotLabel at the new label. The field widgets are bound
 * to the address's own variables, so edits do not pass through the code here.
 */
#include "Flox/ValueWidget/NetworkAddressDefaultWidget.h"

namespace flox
{

namespace
{
    /** Appends the first field, a ":" label (noted in doubleDot) and the second field to the row. */
    template <class Address>
    void fillAddressRow (StackBasedValueWidget<Address>& row, zek::Object& first, zek::Object& second,
                         zek::WeakPointer<Widget>& doubleDot)
    {
        row.addToStack (createDefaultValueWidget (&first, &row));

        auto* label = staticLabelMaker.callOr (nullptr, ":");
        row.addToStack (label);
        // The label is recorded again on every fill, so the pointer follows the row currently
        // shown.
        doubleDot.set (label, true);

        row.addToStack (createDefaultValueWidget (&second, &row));
    }
}

NetworkAddressDefaultWidget::NetworkAddressDefaultWidget()
{
    doubleDotLabel.setParent (this);
}

NetworkAddressDefaultWidget::NetworkAddressDefaultWidget (zek::NetworkAddress* target)
    : NetworkAddressDefaultWidget()
{
    // The delegated constructor has already given doubleDotLabel its parent, so that is in place
    // before setting a target can lead to a row being filled.
    if (target != nullptr)
        setTarget (target, true);
}

void NetworkAddressDefaultWidget::fillStack (zek::NetworkAddress& target)
{
    fillAddressRow (*this, target.host, target.port, doubleDotLabel);
}

NetworkAddressDefaultWidgetClass::NetworkAddressDefaultWidgetClass()
    : CppClassOf ({ "ValueWidget(NetworkAddress)", false, {},
                    { ZEK_VARIABLE (NetworkAddressDefaultWidget, doubleDotLabel, "WeakPointer(Widget)", false) } })
{
}

//==============================================================================
LocalNetworkAddressDefaultWidget::LocalNetworkAddressDefaultWidget()
{
    doubleDotLabel.setParent (this);
}

LocalNetworkAddressDefaultWidget::LocalNetworkAddressDefaultWidget (zek::LocalNetworkAddress* target)
    : LocalNetworkAddressDefaultWidget()
{
    if (target != nullptr)
        setTarget (target, true);
}

// Differs from the remote address only in the variables it passes: localIp and localPort take the
// places of host and port.
void LocalNetworkAddressDefaultWidget::fillStack (zek::LocalNetworkAddress& target)
{
    fillAddressRow (*this, target.localIp, target.localPort, doubleDotLabel);
}

LocalNetworkAddressDefaultWidgetClass::LocalNetworkAddressDefaultWidgetClass()
    : CppClassOf ({ "ValueWidget(LocalNetworkAddress)", false, {},
                    { ZEK_VARIABLE (LocalNetworkAddressDefaultWidget, doubleDotLabel, "WeakPointer(Widget)", false) } })
{
}

} // namespace flox
