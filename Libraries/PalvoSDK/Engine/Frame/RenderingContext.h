#pragma once

#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Core/Hook.h"

namespace palvo
{

class Device;
class Element;

//==============================================================================
/**
    The context in which elements are updated: the frame information of the frame being produced and
    the update list, the elements updated once a frame (weak entries, in the order they were added;
    an element added twice is updated twice). The engine has one; each local element space has its
    own. Its one declared variable is frameInformation. Used on the rendering thread (a local
    context's on its task's thread).
*/
class RenderingContext : public zek::Object
{
public:
    RenderingContext();
    ~RenderingContext() override;

    FrameInformation frameInformation;
    /** The elements to update each frame; it owns none of them. */
    zek::ObjectSelection updateList;

    /** Appends the element to the update list, without checking whether it is there and silently. */
    void addElement (zek::Object& element);
    /** Removes the element's first entry, with a change notification; nothing when absent. */
    void removeElement (zek::Object& element);
    /** Updates, in list order, every entry that resolves to an active element (the list's size is
        read again before each step, so elements added meanwhile are updated too), through
        elementUpdate. */
    void updateElements();

    /** The project of the nearest project document at or above the context's parent, or null. */
    virtual zek::Object* getProject();
    /** The nearest document at or above the context's parent, or null. */
    virtual zek::Object* getDocument();
    /** The device of the engine configuration's audio input (output), or null. */
    virtual Device* getAudioInputDevice();
    virtual Device* getAudioOutputDevice();

    /** Runs an element's whole update for the frame, telling whether it ran; the element module
        installs it with the elements' per-frame cycle. */
    static zek::Hook<bool (Element& element, FrameInformation& frame)> elementUpdate;

    /** The registered meta-class, null while the library is not built. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "RenderingContext" (base "Object"). */
class RenderingContextClass : public zek::CppClassOf<RenderingContext, RenderingContextClass>
{
public:
    RenderingContextClass();
};

} // namespace palvo
