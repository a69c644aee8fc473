#pragma once

#include "PalvoSDK/Graphics/WrapMode/FrameWrapMode.h"
#include "Zek/Standard/StandardEnumerations.h"

#include <glm/vec4.hpp>

namespace palvo
{

//==============================================================================
/**
    One FrameWrapMode per side of a frame, with a rule that links sides: when a side changes (not
    during a silent update: copy, import, class default), its partners under `link` follow, all of
    them for "all", the opposite side for "leftRight" and "topBottom", both pairs for
    "leftRightAndTopBottom", none for "none". The followers change silently, so they link no
    further; each still signals its own change. Changing `link` itself moves no side, and a loaded
    combination that contradicts the link stays as loaded until the next change of a side.

    Declared variables, in order: `link` (FrameSidesLink, "all"), `top`, `bottom`, `left`, `right`
    (FrameWrapMode, transparent). A change of the object counts as one atomic change. Assigned to an
    IVector4d, it gives the integers the snippets read: (top, bottom, left, right).

    Used by one thread at a time, like every object.
*/
class FrameWrapModes : public zek::Object
{
public:
    /** The sides, to read or set one by its name in code. */
    enum class Side { left, right, bottom, top };

    FrameWrapModes();
    ~FrameWrapModes() override;

    zek::FrameSidesLink link;
    FrameWrapMode top, bottom, left, right;

    /** Sets top, bottom, left and right to mode, in that order, in a silent-update scope: each side
        signals its change when it differs, and nothing links. */
    void setAll (juce::int64 mode);
    /** True when the four sides are transparent. */
    bool isAllTransparent() const noexcept;

    /** The mode of one side. */
    juce::int64 get (Side side) const noexcept;
    /** Sets one side with notification, so its partners under `link` follow. */
    void set (Side side, juce::int64 mode);
    /** The modes as the snippets read them: (top, bottom, left, right). */
    glm::ivec4 getShaderModes() const noexcept;

    /** True for an IVector4d target; else as any object. */
    bool isConvertibleTo (zek::Object& target) override;
    /** An IVector4d target takes (top, bottom, left, right), each component notified; anything else
        as any object. */
    bool assignTo (zek::Object& target) const override;
    bool areChangesAtomic() const override      { return true; }
    /** Links the sides (see the class). */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    /** The registered meta-class, null outside the WrapMode library's lifetime. */
    static zek::Class* getStaticClass() noexcept;

private:
    FrameWrapMode& getSide (Side side) noexcept;
    const FrameWrapMode& getSide (Side side) const noexcept;
};

/** The meta-class "FrameWrapModes": base "Object", variables link (FrameSidesLink, default "all"),
    top, bottom, left, right (FrameWrapMode). */
class FrameWrapModesClass : public zek::CppClassOf<FrameWrapModes, FrameWrapModesClass>
{ public: FrameWrapModesClass(); };

} // namespace palvo
