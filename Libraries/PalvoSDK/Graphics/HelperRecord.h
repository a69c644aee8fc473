#pragma once

#include "Zek/Pointer/ObjectWeakPointer.h"

#include <glm/mat4x4.hpp>
#include <memory>
#include <vector>

namespace palvo
{

//==============================================================================
/**
    One interactive helper drawn during a pass: the element that drew it, observed weakly (it reads
    null once the element is gone), and the window matrix it was drawn under. Records are copied
    between hosts (a renderer, the textures drawn through it); copies share the observation.

    The drawing state grows with the renderer's stacks (projection, view and model matrices, the
    camera flag) when the full renderer lands. Rendering thread.
*/
class HelperRecord
{
public:
    HelperRecord (zek::Object& element, const glm::mat4& windowMatrix);

    /** The element, or null once it was deleted. */
    zek::Object* getElement() const;

    glm::mat4 windowMatrix;

private:
    std::shared_ptr<zek::ObjectWeakPointer> element;
};

using HelpersVector = std::vector<HelperRecord>;

} // namespace palvo
