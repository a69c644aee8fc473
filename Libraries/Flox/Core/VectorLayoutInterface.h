#pragma once

namespace flox
{

class Widget;

//==============================================================================
/**
    What the widget core needs of the layouts that keep their children in a list (the vector layout
    of the Layout module, which implements it): a widget takes itself out of such a list, and a
    widget inside one shows its caption.

    Used on the message thread only.
*/
class VectorLayoutInterface
{
public:
    virtual ~VectorLayoutInterface() = default;

    /** Takes widget out of the list (with notification); nothing when it is not in it. The widget is
        destroyed unless something else holds a reference on it. */
    virtual void removeWidget (Widget& widget) = 0;
};

} // namespace flox
