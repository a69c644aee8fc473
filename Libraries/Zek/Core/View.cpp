#include "Zek/Core/View.h"

namespace zek
{

View::~View()
{
    detachFromAll();
}

bool View::attach (Object& object)
{
    if (! observed.insert (&object).second)
        return false;

    object.addView (this);
    return true;
}

bool View::detach (Object& object)
{
    if (observed.erase (&object) == 0)
        return false;

    object.removeView (this);
    return true;
}

void View::detachFromAll()
{
    // Taken out first: a view detached from inside a callback of one of its objects must not walk
    // a set that the callbacks below could change.
    auto objects = std::move (observed);
    observed.clear();

    for (auto* object : objects)
        object->removeView (this);
}

} // namespace zek
