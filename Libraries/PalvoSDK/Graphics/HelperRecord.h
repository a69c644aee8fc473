#pragma once

#include <glm/mat4x4.hpp>

namespace zek { class Object; }

namespace palvo
{

class Element;
class HitTestable;

//==============================================================================
/**
    The drawing state under which a helper was recorded: the window, projection, view and model
    matrices, and whether the helper was drawn through the camera. A new state holds four identity
    matrices and false. A plain value, copied freely.
*/
struct HelperState
{
    glm::mat4 window { 1.0f };
    glm::mat4 projection { 1.0f };
    glm::mat4 view { 1.0f };
    glm::mat4 model { 1.0f };
    bool insideCamera = false;

    /** window × projection × view × model inside the camera, else the window matrix alone. */
    glm::mat4 getCombinedMatrix() const noexcept;
};

//==============================================================================
/**
    One interactive helper drawn during a pass: the helper element (not owned; the vector that holds
    the record drops it when the element goes), the state it was drawn under, that state's combined
    matrix (kept up to date through setState), and the element as a hit-testable one, or null when
    it is not one. Rendering thread.
*/
class HelperRecord
{
public:
    HelperRecord (Element& element, const HelperState& state);

    Element* getElement() const noexcept                { return element; }
    const HelperState& getState() const noexcept        { return state; }
    const glm::mat4& getCombinedMatrix() const noexcept { return combinedMatrix; }
    HitTestable* getHitTestable() const noexcept        { return hitTestable; }

    /** Replaces the state and recomputes the combined matrix. */
    void setState (const HelperState& newState) noexcept;

private:
    Element* element;
    HelperState state;
    glm::mat4 combinedMatrix;
    HitTestable* hitTestable = nullptr;
};

} // namespace palvo
