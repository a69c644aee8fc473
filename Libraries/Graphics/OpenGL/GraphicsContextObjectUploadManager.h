#pragma once

#include "Graphics/OpenGL/GraphicsContextObject.h"
#include "Graphics/OpenGL/GraphicsContextObjectManager.h"

#include <list>

namespace graphics
{

class GLGraphicsContext;

//==============================================================================
/**
    The uploads of a graphics context: every object uploaded through it that holds a GPU object is
    listed (and kept alive by the list's share) with the bytes it held when listed, in upload order.
    At each frame the objects nobody else holds are released and dropped.

    No lock: used on the context's rendering thread only.
*/
class GraphicsContextObjectUploadManager : public GraphicsContextObjectManager
{
public:
    explicit GraphicsContextObjectUploadManager (GLGraphicsContext& context);
    ~GraphicsContextObjectUploadManager() override;

    GLGraphicsContext& getContext() const noexcept      { return context; }
    /** True while the memory report is made: the objects then record no use. */
    bool isReporting() const noexcept                   { return reporting; }

    /** Nothing for an object that has a GL name and is up to date (true). Otherwise the object
        uploads; listed when it now has a GL name, unlisted when it has none. The upload's result. */
    bool upload (GLFunctionTable& table, GLUploadableObject& object, juce::String& error);
    /** remove, then upload again; true without anything to do for an object without a GL name. */
    bool reupload (GLFunctionTable& table, GLUploadableObject& object, juce::String& error);
    /** Releases the object and unlists it. */
    void remove (GLUploadableObject& object);
    /** Records the listed object's current size. */
    void updateMemorySize (GLUploadableObject& object);

    bool isListed (const GLUploadableObject& object) const;
    int getNumListed() const noexcept                   { return (int) entries.size(); }

    //==============================================================================
    /** Releases and drops the listed objects the list alone holds. */
    void releaseUnusedObjects() override;
    void releaseAllObjects() override;
    /** One sub-block per class (by its friendly name), each holding the blocks of its objects. */
    void collectMemoryUsage (zek::MemoryBlockDescription& report) override;
    juce::uint64 freeOldestObject() override                    { return 0; }
    GraphicsFrameNumber getOldestObjectFrame() override         { return -1; }
    juce::uint64 getMemorySize() override                       { return (juce::uint64) total; }
    void beginFrame (GraphicsFrameNumber frameNumber) override;

private:
    struct Entry
    {
        GLUploadableObject* object;
        std::shared_ptr<GraphicsContextObject> share;
        juce::int64 size;
    };

    GLGraphicsContext& context;
    bool reporting = false;
    juce::int64 total = 0;
    std::list<Entry> entries;

    std::list<Entry>::iterator find (const GLUploadableObject& object);
    void unlist (std::list<Entry>::iterator entry);

    JUCE_DECLARE_NON_COPYABLE (GraphicsContextObjectUploadManager)
};

} // namespace graphics
