#pragma once

#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "Zek/Core/Hook.h"
#include "Zek/Network/Task.h"

namespace graphics
{
class GraphicsContext;
class Pixel2dBuffer;
}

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

    /** The size a texture of width × height is read back at for the image: both halved while the
        width is at least 640 and the height at least 360, then truncated (1920 × 1080 gives 480 × 270). */
    static std::pair<int, int> getImageDownloadSize (float width, float height);

    /** Renders texture (an SDK texture or a 2D pixel buffer of context; its values encoded with
        textureGamma) into 8-bit premultiplied bgra at gamma 2.2, at the download size of
        width × height, reads it back through a pixel encoder and makes image its thumbnail; when
        nothing comes back, image is cleared. On the rendering thread, with a native context of
        context current. */
    void setImageFromTexture (graphics::GraphicsContext& context, zek::Object& texture,
                              double textureGamma, float width, float height);
    /** image becomes a copy of buffer (notified); none clears it. */
    void setImage (graphics::Color2dBuffer* buffer);

    /** What the data tree does for a task that ended on its own thread with a related file: bring the
        folder holding the file up to date (installed by the module that keeps the data tree); whether
        the file was found there. */
    static zek::Hook<bool (PalvoTask&, const juce::File&)> relatedFileFinished;

    /** The task's state becoming terminated on its own thread, with a related file, tells the data
        tree; then as Task. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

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
