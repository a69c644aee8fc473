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
    The GL buffer arrays of a graphics context, by the buffer-array object they were built from.
    An entry goes when its object dies (at once on the owner thread, else at the next flush) or when
    the context releases it; the array itself lives on while a caller or the registry holds it.
    Owner (rendering) thread only, apart from the deletion notifications.
*/
class GLMultiContextBufferArrayManager : public DeletedCallbackPostponer
{
public:
    GLMultiContextBufferArrayManager() = default;
    /** Closes; pending deletions run when destroyed on the owner thread. */
    ~GLMultiContextBufferArrayManager() override;

    /** Makes array the entry of object (replacing any) and watches object. */
    void set (zek::Object& object, std::shared_ptr<GLMultiContextBufferArray> array);
    /** The entry of object; empty when it has none. */
    std::shared_ptr<GLMultiContextBufferArray> get (const zek::Object& object) const;
    /** Drops the entry of a live object and stops watching it. */
    void release (zek::Object& object);
    /** Drops the entry of key (an address only: the object may be gone). */
    void erase (const zek::Object* key);
    void clear();
    int getNumEntries() const noexcept                  { return (int) arrays.size(); }

protected:
    void objectDeletedOnOwnerThread (zek::Object* object) override     { erase (object); }

private:
    std::map<const zek::Object*, std::shared_ptr<GLMultiContextBufferArray>> arrays;

    JUCE_DECLARE_NON_COPYABLE (GLMultiContextBufferArrayManager)
};

//==============================================================================
/**
    One GL sampler per SamplingParameters object of a graphics context, applied again when the object
    changed or is asked for with the other mipmap flag; deleted with the object (on the owner thread,
    at once or at the next flush). Owner (rendering) thread only, apart from the deletion
    notifications.
*/
class SamplingParametersManager : public DeletedCallbackPostponer
{
public:
    explicit SamplingParametersManager (GLGraphicsContext& context);
    ~SamplingParametersManager() override;

    /** The sampler of parameters for a texture with or without mipmaps, made on first request; null
        when no sampler can be made (nothing is kept then). */
    GLSamplingParameters* get (SamplingParameters& parameters, bool useMipmaps);
    /** Deletes the sampler of key (an address only) and drops the entry. */
    void erase (const zek::Object* key);
    void clear();
    int getNumEntries() const noexcept                  { return (int) samplers.size(); }

protected:
    void objectDeletedOnOwnerThread (zek::Object* object) override     { erase (object); }

private:
    GLGraphicsContext& context;
    std::map<const zek::Object*, std::unique_ptr<GLSamplingParameters>> samplers;

    JUCE_DECLARE_NON_COPYABLE (SamplingParametersManager)
};

//==============================================================================
/**
    The transform-feedback objects of a graphics context, by target: an object whose first variable
    is a weak pointer to the buffer array that receives the captured vertices. Made at the first
    begin for a target and kept only when they could be initialised; destroyed with their target.
    Owner (rendering) thread only, apart from the deletion notifications.
*/
class TransformFeedbackManager : public DeletedCallbackPostponer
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
    /** Destroys the object of key (its GL objects released on the current native context). */
    void erase (const zek::Object* key);
    void clear();
    int getNumEntries() const noexcept                  { return (int) feedbacks.size(); }

    /** The weak pointer of a target (its first variable); null when it has none. */
    static zek::ObjectWeakPointer* getTargetPointer (zek::Object& target);

protected:
    void objectDeletedOnOwnerThread (zek::Object* object) override     { erase (object); }

private:
    GLGraphicsContext& context;
    std::map<const zek::Object*, std::unique_ptr<GLTransformFeedback>> feedbacks;

    JUCE_DECLARE_NON_COPYABLE (TransformFeedbackManager)
};

} // namespace graphics
