#pragma once

#include "PalvoSDK/Type/MediaEnumerations.h"
#include "Zek/Atomic/Boolean.h"

namespace palvo
{

class DownSamplingFactorsClass;

//==============================================================================
/** The horizontal and vertical down-sampling of a buffer; linked, both take the stronger one. */
class DownSamplingFactors : public zek::Object
{
public:
    DownSamplingFactors();
    ~DownSamplingFactors() override;

    DownSamplingFactor width, height;
    zek::Boolean link;

    static DownSamplingFactorsClass* getStaticClass() noexcept;

    bool areChangesAtomic() const override      { return true; }
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
};

/** The factor of an element of DownSamplingFactor: 1 for "one" down to 1/64; 1 outside the elements. */
double getDownSamplingFactor (int element) noexcept;

/** "DownSamplingFactors": width, height (DownSamplingFactor), link (Boolean, default true). */
class DownSamplingFactorsClass : public zek::CppClassOf<DownSamplingFactors, DownSamplingFactorsClass>
{
public:
    DownSamplingFactorsClass();
};

} // namespace palvo
