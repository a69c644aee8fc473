#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace palvo
{

//==============================================================================
/**
    The named placements a 2D placement can be set to: `full` (0, a new value), `left`, `right`,
    `top`, `bottom`, `topRight`, `topLeft`, `bottomRight`, `bottomLeft`. Registered for the documents
    and editors that name them; no placement operation applies one. Elements are stored by name in
    States: never rename them.
*/
class Placement2dPreset : public zek::Enumeration
{
public:
    enum : int
    {
        full = 0, left, right, top, bottom, topRight, topLeft, bottomRight, bottomLeft,
        numPresets
    };

    explicit Placement2dPreset (juce::int64 initialValue = full);

    /** The registered meta-class, null outside the Texture library's lifetime. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Placement2dPreset": its nine elements in value order, without labels. */
class Placement2dPresetClass : public zek::EnumerationClassOf<Placement2dPreset, Placement2dPresetClass>
{ public: Placement2dPresetClass(); };

} // namespace palvo
