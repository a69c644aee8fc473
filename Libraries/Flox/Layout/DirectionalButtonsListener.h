#pragma once

namespace flox
{

//==============================================================================
/** Told of the clicks on the arrows of a directional buttons layout: the content of such a layout
    (or any other object it lists) scrolls, pages or steps that way. */
class DirectionalButtonsListener
{
public:
    virtual ~DirectionalButtonsListener() = default;

    /** The arrow of direction (a Direction value: 0 top, 1 right, 2 bottom, 3 left) was clicked.
        Message thread. */
    virtual void directionButtonClicked (int direction) = 0;
};

} // namespace flox
