#pragma once

#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Standard/NativeDirectory.h"

namespace zek
{

//==============================================================================
/** An owned vector of directories. Its class is "NativeDirectoryVector", whose base is the generated
    OwnedVector(NativeDirectory). */
class NativeDirectoryVector : public OwnedVector<NativeDirectory>
{
public:
    NativeDirectoryVector() = default;

    /** The class expression text, "<InvalidClass>" without class. */
    juce::String getClassName() const override;
    /** "NativeDirectoryVector" when registered, else OwnedVector(NativeDirectory). */
    Class* computeClass() override;
};

/** The meta-class "NativeDirectoryVector": base "OwnedVector(NativeDirectory)". */
class NativeDirectoryVectorClass : public CppClassOf<NativeDirectoryVector, NativeDirectoryVectorClass>
{
public:
    NativeDirectoryVectorClass();
};

} // namespace zek
