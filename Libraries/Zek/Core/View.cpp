#include "Zek/Core/View.h"

namespace zek
{

View::~View()
{
    detachFromAll();
}

bool View::attach (Object& object, bool notifyNow)
{
    if (! observed.insert (&object).second)
        return false;

    object.addView (this);

    if (notifyNow)
        objectChanged (object, object);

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

void View::detachAllExcept (Object& keep)
{
    auto objects = std::move (observed);
    observed.clear();

    for (auto* object : objects)
    {
        if (object == &keep)
            observed.insert (object);
        else
            object->removeView (this);
    }
}

//==============================================================================
ParentDeletionWatcher::ParentDeletionWatcher (Object& watchedObject)
    : View (Changes::ignored), watched (watchedObject)
{
    if (auto* parent = watched.getParent())
        attach (*parent);
}

void ParentDeletionWatcher::objectDeleted (Object&)
{
    watched.setParent (nullptr);
}

} // namespace zek
