#pragma once

#include "PalvoSDK/Graphics/Widget/GraphicsWidget.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Pointer/Attachable.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>

namespace palvo
{

//==============================================================================
/**
    A graphics widget that shows and edits one object of the object model, its target: a point, a
    segment, a quadrilateral, a list of points.

    The declared variable "target" ("ObjectWeakPointer") is the zek::Attachable's own target pointer:
    setting it retargets the helper and moves the observation. "name" ("String") is the helper's
    display name, which names the transactions of draggable helpers. A helper whose target resolves
    but may not be edited is read-only: its parent passes it no input. Its colour follows the colour
    label of the element that owns the target.

    Registered abstract as "ObjectHelper", base "GraphicsWidget"; the class generator "Helper" makes
    its creatable forms ("Helper(Element)"). Used on the thread that owns the widget tree.
*/
class ObjectHelper : public GraphicsWidget,
                     public zek::Attachable
{
public:
    /** No target, empty name. */
    ObjectHelper();
    /** The name set, the target set and observed. */
    ObjectHelper (zek::Object* target, const juce::String& name);
    ~ObjectHelper() override;

    /** Declared "name". */
    zek::StringObject name;

    //==============================================================================
    /** The colour the helper draws in (red, green, blue, alpha): the skin's helper colour
        (getHelperSkinColour), unless the target or one of its ancestors has a "colorLabel" (a
        zek::Color) that is not exactly black: then that label's red, green and blue with the skin
        colour's alpha. */
    virtual glm::vec4 getColor();

    //==============================================================================
    /** The object the target pointer resolves to, or null (zek::Attachable::getTarget, with the
        observed target answered inline: helpers read it at every hit test). */
    zek::Object* getTarget()
    {
        if (auto* cached = getTargetPointer().getCachedTarget())
            return cached;

        return zek::Attachable::getTarget();
    }
    /** The target resolves (getTarget is not null). */
    bool hasTarget() override                   { return getTarget() != nullptr; }

    //==============================================================================
    /** True when the target resolves and may not be edited; a helper without target is writable. */
    bool isReadOnly() const override;
    /** A change of "target" retargets the helper (zek::Attachable::updateTarget); anything else goes
        to GraphicsWidget. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** zek::Object's, then the target is observed again (it may have become reachable only now). */
    void attachVariables() override;

    //==============================================================================
    /** A new helper for object: an instance of the class associated with the object's class under
        suffix ("PointHelper" finds "Canvas2dPositionPointHelper" for a Canvas2dPosition), with object
        as its observed target. Null when there is no such class, when it is abstract, or when it does
        not make an ObjectHelper. The caller owns the helper. */
    static std::unique_ptr<ObjectHelper> createHelper (zek::Object& object, const juce::String& suffix);
    /** True when createHelper would find a class (nothing is created). */
    static bool hasHelper (zek::Object& object, const juce::String& suffix);

    /** The standard cursor that resizes along direction (screen y down): the edge or corner cursor
        of the nearest of the eight compass directions; PointingHandCursor for (0, 0). Any thread. */
    static juce::MouseCursor::StandardCursorType getResizeCursorType (glm::vec2 direction);
    /** The cursor of getResizeCursorType. Message or rendering thread (the cursor is the system's). */
    static juce::MouseCursor getResizeCursor (glm::vec2 direction);

    /** The registered meta-class, null outside the Widget library's lifetime. */
    static zek::Class* getStaticClass() noexcept;

    JUCE_DECLARE_NON_COPYABLE (ObjectHelper)
};

/** The meta-class "ObjectHelper": abstract, base "GraphicsWidget"; variables "target"
    ("ObjectWeakPointer", the attachable's pointer) and "name" ("String"). */
class ObjectHelperClass : public zek::CppClassOf<ObjectHelper, ObjectHelperClass>
{
public:
    ObjectHelperClass();
};

//==============================================================================
/**
    An object helper whose target is typed T (the class that the generator "Helper" makes for T,
    "Helper(Element)"). It adds the typed access and nothing else. A target of another class counts
    as none for getTypedTarget.
*/
template <class T>
class Helper : public ObjectHelper
{
public:
    Helper() = default;
    Helper (T* target, const juce::String& helperName) : ObjectHelper (target, helperName) {}

    /** The target when it resolves to a T, else null. */
    T* getTypedTarget()     { return dynamic_cast<T*> (getTarget()); }
};

} // namespace palvo
