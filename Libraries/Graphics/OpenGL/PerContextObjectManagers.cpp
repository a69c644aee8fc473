/*
 * Keeps the GL counterparts of reflected objects for one graphics context, keyed by the object's
 * address. Buffer arrays are handed in ready made, while samplers and transform-feedback objects
 * are built at the first request and enter the map only once that has succeeded. Later requests
 * compare a recorded change count with the object's and update the counterpart when they differ.
 * Each stored entry goes with an attach on its object, so that the base map can drop it when the
 * object dies and a new object at the same address does not inherit it.
 */
#include "Graphics/OpenGL/PerContextObjectManagers.h"

#include "Graphics/OpenGL/GLMultiContextBufferArray.h"
#include "Graphics/OpenGL/GLSamplingParameters.h"
#include "Graphics/OpenGL/GLTransformFeedback.h"
#include "Graphics/Type/SamplingParameters.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/BufferArray.h"

namespace graphics
{

//==============================================================================
void GLMultiContextBufferArrayManager::set (zek::Object& object, std::shared_ptr<GLMultiContextBufferArray> array)
{
    // Replacing an entry gives up only the map's share of the former array; a caller that still
    // holds it keeps it alive.
    entries[&object] = std::move (array);
    attach (object);
}

std::shared_ptr<GLMultiContextBufferArray> GLMultiContextBufferArrayManager::get (const zek::Object& object) const
{
    const auto found = entries.find (&object);
    return found != entries.end() ? found->second : nullptr;
}

void GLMultiContextBufferArrayManager::release (zek::Object& object)
{
    detach (object);
    erase (&object);
}

//==============================================================================
SamplingParametersManager::SamplingParametersManager (GLGraphicsContext& contextToUse) : context (contextToUse) {}

SamplingParametersManager::~SamplingParametersManager() = default;

GLSamplingParameters* SamplingParametersManager::get (SamplingParameters& parameters, bool useMipmaps)
{
    const auto found = entries.find (&parameters);

    if (found == entries.end())
    {
        auto sampler = std::make_unique<GLSamplingParameters> (context);

        // On failure the local sampler is destroyed and neither an entry nor a watch is left, so
        // the next request tries again from the start.
        if (! sampler->create (parameters, useMipmaps))
            return nullptr;

        sampler->setAppliedVersion (parameters.getNumChanges());
        attach (parameters);
        return entries.emplace (&parameters, std::move (sampler)).first->second.get();
    }

    auto& sampler = *found->second;

    // With version 4 applied and the object now at 5, the sampler is applied again. The flag
    // counts too: two textures sharing these parameters, one with mipmaps and one without, make it
    // apply at every switch between them.
    if (sampler.getAppliedVersion() != parameters.getNumChanges() || sampler.isMipmapped() != useMipmaps)
    {
        sampler.apply (parameters, useMipmaps);
        sampler.setAppliedVersion (parameters.getNumChanges());
    }

    return &sampler;
}

//==============================================================================
TransformFeedbackManager::TransformFeedbackManager (GLGraphicsContext& contextToUse) : context (contextToUse) {}

TransformFeedbackManager::~TransformFeedbackManager() = default;

zek::ObjectWeakPointer* TransformFeedbackManager::getTargetPointer (zek::Object& target)
{
    return target.getNumVariables() > 0 ? dynamic_cast<zek::ObjectWeakPointer*> (target.getVariable (0)) : nullptr;
}

GLTransformFeedback* TransformFeedbackManager::find (const zek::Object& target) const
{
    const auto found = entries.find (&target);
    return found != entries.end() ? found->second.get() : nullptr;
}

GLTransformFeedback* TransformFeedbackManager::get (GLFunctionTable& gl, zek::Object& target)
{
    // array ends up null when the target has no weak pointer, the pointer is empty or it leads to
    // something other than a BufferArray. An existing object then keeps the array it has.
    auto* pointer = getTargetPointer (target);
    auto* array = pointer != nullptr ? dynamic_cast<zek::BufferArray*> (pointer->get()) : nullptr;

    if (auto* existing = find (target))
    {
        // Bound to another array than the pointer's, or to an array that changed since: bind again
        // (refused during a capture, which goes on with what it has).
        if (array != nullptr && (existing->getTarget() != array || existing->getTargetVersion() != array->getNumChanges()))
            existing->retarget (gl, array);

        return existing;
    }

    auto feedback = std::make_unique<GLTransformFeedback> (context);

    if (! feedback->initialise (gl, array))
        return nullptr;

    attach (target);
    return entries.emplace (&target, std::move (feedback)).first->second.get();
}

} // namespace graphics
