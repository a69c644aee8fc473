#pragma once

#include "PalvoSDK/Engine/Frame/RenderingContext.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    The rendering context of a local element space: an owner that renders on its own clock declares
    one as a variable, and every element of its local space finds it there (findRenderingContext).
    The owner sets the project, document and audio output its elements see; such a context never
    has an audio input. Used on the rendering service's thread.
*/
class LocalElementRenderingContext : public RenderingContext
{
public:
    LocalElementRenderingContext();

    /** Set by the owner; weak, so that a project or document that goes leaves them empty. */
    zek::ObjectWeakPointer project, document, audioDevice;

    zek::Object* getProject() override              { return project.get(); }
    zek::Object* getDocument() override             { return document.get(); }
    /** None, whatever the engine configuration selects. */
    Device* getAudioInputDevice() override          { return nullptr; }
    Device* getAudioOutputDevice() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "LocalElementRenderingContext" (base "RenderingContext", nothing of its own). */
class LocalElementRenderingContextClass : public zek::CppClassOf<LocalElementRenderingContext, LocalElementRenderingContextClass>
{ public: LocalElementRenderingContextClass(); };

} // namespace palvo
