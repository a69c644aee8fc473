#pragma once

#include "Graphics/OpenGL/GLBufferManager.h"

#include <map>
#include <memory>

namespace zek
{
class ObjectWeakPointer;
}

namespace graphics
{

class GLFunctionTable;
class GLGraphicsContext;
class GLMultiContextBufferArray;
class GLSamplingParameters;
class GLTransformFeedback;
class SamplingParameters;

//==============================================================================
/**
    The map of a per-context manager from reflected objects (by address) to their GL counterparts:
    an entry goes when its object dies, at once on the owner (rendering) thread, else at the next
    flush; after the manager closed, deletions on other threads are dropped. The map is touched on
    the owner thread only.
*/
template <class Value>
class ReflectedObjectMap : public DeletedCallbackPostponer
{
public:
    ReflectedObjectMap() = default;
    /** Closes; pending deletions run when destroyed on the owner thread. */
    ~ReflectedObjectMap() override          { close(); }

    /** Drops the entry of key (an address only: the object may be gone); its value goes with it. */
    void erase (const zek::Object* key)     { entries.erase (key); }
    /** Stops watching and drops every entry. */
    void clear()
    {
        detachFromAll();
        entries.clear();
    }

    int getNumEntries() const noexcept      { return (int) entries.size(); }

protected:
    std::map<const zek::Object*, Value> entries;

    void objectDeletedOnOwnerThread (zek::Object* object) override     { erase (object); }

private:
    JUCE_DECLARE_NON_COPYABLE (ReflectedObjectMap)
};

//==============================================================================
/**
    The GL buffer arrays of a graphics context, by the buffer-array object they were built from. An
    entry goes when its object dies or when the context releases it; the array itself lives on while
    a caller or the registry holds it.
*/
class GLMultiContextBufferArrayManager : public ReflectedObjectMap<std::shared_ptr<GLMultiContextBufferArray>>
{
public:
    /** Makes array the entry of object (replacing any) and watches object. */
    void set (zek::Object& object, std::shared_ptr<GLMultiContextBufferArray> array);
    /** The entry of object; empty when it has none. */
    std::shared_ptr<GLMultiContextBufferArray> get (const zek::Object& object) const;
    /** Drops the entry of a live object and stops watching it. */
    void release (zek::Object& object);
};

//==============================================================================
/**
    One GL sampler per SamplingParameters object of a graphics context, applied again when the object
    changed or is asked for with the other mipmap flag; deleted with the object.
*/
class SamplingParametersManager : public ReflectedObjectMap<std::unique_ptr<GLSamplingParameters>>
{
public:
    explicit SamplingParametersManager (GLGraphicsContext& context);
    ~SamplingParametersManager() override;

    /** The sampler of parameters for a texture with or without mipmaps, made on first request; null
        when no sampler can be made (nothing is kept then). */
    GLSamplingParameters* get (SamplingParameters& parameters, bool useMipmaps);

private:
    GLGraphicsContext& context;
};

//==============================================================================
/**
    The transform-feedback objects of a graphics context, by target: an object whose first variable
    is a weak pointer to the buffer array that receives the captured vertices. Made at the first
    begin for a target and kept only when they could be initialised; destroyed with their target
    (their GL objects released on the native context current then).
*/
class TransformFeedbackManager : public ReflectedObjectMap<std::unique_ptr<GLTransformFeedback>>
{
public:
    explicit TransformFeedbackManager (GLGraphicsContext& context);
    ~TransformFeedbackManager() override;

    /** The transform-feedback object of target; null when it has none. */
    GLTransformFeedback* find (const zek::Object& target) const;
    /** The transform-feedback object of target, made and initialised on first request, pointed at
        the weak pointer's current array when it moved or changed; null (nothing kept) when it cannot
        be initialised. */
    GLTransformFeedback* get (GLFunctionTable& gl, zek::Object& target);

    /** The weak pointer of a target (its first variable); null when it has none. */
    static zek::ObjectWeakPointer* getTargetPointer (zek::Object& target);

private:
    GLGraphicsContext& context;
};

} // namespace graphics
