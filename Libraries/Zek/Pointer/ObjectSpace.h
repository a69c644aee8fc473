#pragma once

#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/Class.h"
#include "Zek/Core/ObjectSpaceBase.h"
#include "Zek/Core/ServiceInterface.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <unordered_map>

namespace zek
{

class ObjectSpace;

//==============================================================================
/** Hears what happens to the objects of a space. Not reflected; the space owns its views. */
class ObjectSpaceView
{
public:
    virtual ~ObjectSpaceView() = default;
    /** An attached object got its first counted holder, or was attached with a count above 0. */
    virtual void objectAdded (Object& object) = 0;
    /** An attached object changed. */
    virtual void objectChanged (Object& object) = 0;
    /** An attached object is about to be destroyed. */
    virtual void objectRemoved (Object& object) = 0;
    /** An attached object left the space. */
    virtual void objectDetached (Object& object) = 0;

    ObjectSpace* getSpace() const noexcept  { return space; }

private:
    friend class ObjectSpace;
    ObjectSpace* space = nullptr;
};

//==============================================================================
/**
    The registry of the objects of one object tree: gives every counted object attached to it a 64-bit
    uid, finds objects by uid and tells its views about objects that are added, changed, removed and
    detached. Its lock guards the uid table only; everything else runs on the thread that owns the tree.
*/
class ObjectSpace : public ObjectSpaceBase
{
public:
    ObjectSpace();
    ~ObjectSpace() override;

    /** The space's name (read-only variable "name"). */
    StringObject name;

    /** Registers a counted object under its uid (a new uid when 0; a clash is reported as
        "!!!!!!!!! UID Conflict !!!!!!!!!..." and resolved by incrementing). Nothing for a variable. */
    void registerObject (Object& object) override;
    /** Removes the table entry of a uid; nothing for 0. */
    void removeUid (juce::uint64 uid) override;
    /** The object with that uid, or null. */
    Object* findObject (juce::uint64 uid) const override;
    int getNumObjects() const;

    void objectCreated (Object& object) override;
    /** Passed to the views only when the object is attached. */
    void objectChanged (Object& object) override;
    void objectRemoved (Object& object) override;
    void objectDetached (Object& object) override;

    /** Adds a view; the space owns it. */
    void addView (std::unique_ptr<ObjectSpaceView> view);
    /** Detaches and deletes a view. */
    void removeView (ObjectSpaceView* view);

    /** The root of the space's tree: the object registered with uid 1, or null. The space holds one
        reference on it and releases it (destroying the tree it alone holds) when the space goes. */
    Object* getRoot() const noexcept                { return root.get(); }

    /** The service that owns this space (draws new uids), or null: the current service is used then. */
    ServiceInterface* getOwnerService() const noexcept      { return ownerService; }
    void setOwnerService (ServiceInterface* s) noexcept     { ownerService = s; }

    juce::String getSpaceName() const override              { return name.get(); }

private:
    mutable juce::CriticalSection lock;
    std::unordered_map<juce::uint64, Object*> objects;
    std::vector<std::unique_ptr<ObjectSpaceView>> views;
    ServiceInterface* ownerService = nullptr;
    ObjectOwnedPointer root;

    // A view removed while the views are being told is kept alive (its slot emptied) until the
    // outermost notification ends, so the loop neither calls a deleted view nor skips one.
    int notificationDepth = 0;
    std::vector<std::unique_ptr<ObjectSpaceView>> removedViews;

    juce::uint64 drawUid();
    /** Tells every view about object; stops when a view deletes the object. */
    template <typename Callback>
    void notifyViews (Object& object, Callback&& callback);
};

/** The meta-class "ObjectSpace": one read-only String variable "name". */
class ObjectSpaceClass : public CppClassOf<ObjectSpace, ObjectSpaceClass>
{
public:
    ObjectSpaceClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (ObjectSpace, name, "String", true) } }) {}
};

} // namespace zek
