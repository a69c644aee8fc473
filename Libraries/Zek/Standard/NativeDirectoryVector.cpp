/*
 * Gives an owned vector of directories its class, preferring the registered meta-class over the
 * generated template class, and takes its class name from that class's expression text.
 */
#include "Zek/Standard/NativeDirectoryVector.h"

namespace zek
{

juce::String NativeDirectoryVector::getClassName() const
{
    if (auto* cls = const_cast<NativeDirectoryVector*> (this)->getClass())
        return cls->getClassExpressionText();

    return "<InvalidClass>";
}

Class* NativeDirectoryVector::computeClass()
{
    if (auto* cls = NativeDirectoryVectorClass::getInstance())
        return cls;

    return getTemplateClass ("OwnedVector", findClass ("NativeDirectory"));
}

NativeDirectoryVectorClass::NativeDirectoryVectorClass()
    : CppClassOf ({ "OwnedVector(NativeDirectory)" })
{
}

} // namespace zek
