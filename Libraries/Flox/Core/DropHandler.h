#pragma once

namespace zek
{
class Object;
class ObjectSelection;
}

namespace flox
{

class Widget;

//==============================================================================
/** One drop asked about: the dropped objects, the kind flags of the drag (DragDescription::Kind),
    the object dropped onto, the element after which the objects go (null: at the start) and the
    widget where the drop happens (may be null). */
struct DropRequest
{
    zek::ObjectSelection& objects;
    int kind;
    zek::Object& target;
    zek::Object* neighbour;
    Widget* context;
};

//==============================================================================
/**
    What decides and carries out drops of objects. The layouts and tables ask canDrop while a drag
    hovers and performDrop when it ends; the command module installs the handler (its list of
    drag-and-drop commands) while its library exists, as the core cannot know the commands.

    Message thread only.
*/
class DropHandler
{
public:
    virtual ~DropHandler() = default;

    /** Whether some action accepts the drop. */
    virtual bool canDrop (const DropRequest& request) = 0;
    /** Carries out the drop (the one action that accepts it, or the one the user picks among several);
        false when none accepts it. */
    virtual bool performDrop (const DropRequest& request) = 0;

    /** Installs the handler (null removes it); the caller keeps ownership. */
    static void setInstance (DropHandler* handler) noexcept;
    /** The installed handler, or null. */
    static DropHandler* getInstance() noexcept;
};

/** The installed handler's answer; false when none is installed. */
bool canDrop (zek::ObjectSelection& objects, int kind, zek::Object& target, zek::Object* neighbour, Widget* context);
/** Carries the drop out through the installed handler; false when none is installed or nothing accepts it. */
bool performDrop (zek::ObjectSelection& objects, int kind, zek::Object& target, zek::Object* neighbour, Widget* context);

} // namespace flox
