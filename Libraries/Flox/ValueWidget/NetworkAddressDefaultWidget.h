#pragma once

#include "Flox/Core/StackBasedValueWidget.h"
#include "Zek/Network/LocalNetworkAddress.h"
#include "Zek/Network/NetworkAddress.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace flox
{

//==============================================================================
/**
    The default editor of a remote address: in one row, the default widget of its host, a ":" label
    and the default widget of its port, each attached to its own variable (the address widget holds
    no value of its own). Numeric fields stretch both ways in the row. The row is built again when
    the target is replaced; without a NetworkAddress target it holds only "<bad target>".

    doubleDotLabel points at the ":" label of the current row (empty once the label is gone).
    Message thread only.
*/
class NetworkAddressDefaultWidget : public StackBasedValueWidget<zek::NetworkAddress>
{
public:
    NetworkAddressDefaultWidget();
    /** target (may be null) becomes the target at once. */
    explicit NetworkAddressDefaultWidget (zek::NetworkAddress* target);

    zek::WeakPointer<Widget> doubleDotLabel;

    /** The host's default widget, ":", the port's default widget. */
    void fillStack (zek::NetworkAddress& target) override;
};

/** The meta-class "NetworkAddressDefaultWidget": base "ValueWidget(NetworkAddress)", concrete;
    doubleDotLabel. */
class NetworkAddressDefaultWidgetClass : public zek::CppClassOf<NetworkAddressDefaultWidget, NetworkAddressDefaultWidgetClass>
{
public:
    NetworkAddressDefaultWidgetClass();
};

//==============================================================================
/**
    The default editor of a local listening address: the default widget of its adapter address, a ":"
    label and the default widget of its port, in one row, as NetworkAddressDefaultWidget does for a
    remote address. Without a LocalNetworkAddress target the row holds only "<bad target>".
    Message thread only.
*/
class LocalNetworkAddressDefaultWidget : public StackBasedValueWidget<zek::LocalNetworkAddress>
{
public:
    LocalNetworkAddressDefaultWidget();
    /** target (may be null) becomes the target at once. */
    explicit LocalNetworkAddressDefaultWidget (zek::LocalNetworkAddress* target);

    zek::WeakPointer<Widget> doubleDotLabel;

    /** The adapter's default widget, ":", the port's default widget. */
    void fillStack (zek::LocalNetworkAddress& target) override;
};

/** The meta-class "LocalNetworkAddressDefaultWidget": base "ValueWidget(LocalNetworkAddress)",
    concrete; doubleDotLabel. */
class LocalNetworkAddressDefaultWidgetClass : public zek::CppClassOf<LocalNetworkAddressDefaultWidget, LocalNetworkAddressDefaultWidgetClass>
{
public:
    LocalNetworkAddressDefaultWidgetClass();
};

} // namespace flox
