#pragma once

#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "Zek/Network/Task.h"

namespace palvo
{

class PalvoTaskClass;

//==============================================================================
/**
    An engine task that produces one colour image (a thumbnail, a capture...). Abstract: only its
    concrete subclasses, in later modules, make instances. Its image is an internal variable, left out
    of ordinary exports.
*/
class PalvoTask : public zek::Task
{
public:
    explicit PalvoTask (const juce::String& taskName = {});

    /** The image the task makes, a variable of the task. */
    graphics::OwnedColor2dBuffer image;

    /** The registered meta-class, null outside the type library's lifetime. */
    static PalvoTaskClass* getStaticClass() noexcept;
};

/** The meta-class "PalvoTask": abstract, base "Task", variable "image" ("OwnedColor2dBuffer", internal). */
class PalvoTaskClass : public zek::CppClassOf<PalvoTask, PalvoTaskClass>
{
public:
    PalvoTaskClass();
};

} // namespace palvo
