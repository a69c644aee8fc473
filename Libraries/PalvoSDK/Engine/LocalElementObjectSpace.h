#pragma once

#include "Zek/Pointer/ObjectSpace.h"

namespace palvo
{

/**
    A private object space named "data" whose root is an element tree kept outside the documents
    (previews, screenshots, referencers' copies, bakers' proxies). Identifiers it does not hold are
    looked for in its fallback space, so that weak pointers into the data tree resolve. Its owner is
    its parent. Used on the rendering service's thread only.
*/
class LocalElementObjectSpace : public zek::ObjectSpace
{
public:
    LocalElementObjectSpace() : zek::ObjectSpace ("data") {}

    juce::String getName() const override           { return getSpaceName(); }

    /** Makes element (none: nothing) the root of the space, after clearing what it held, with
        fallbackSpace (or none) as the space asked for the identifiers it does not hold. */
    void setRootElement (zek::Object* element, zek::ObjectSpace* fallbackSpace);
    /** Releases the root and forgets the fallback space. */
    void clearLocalSpace();

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "LocalElementObjectSpace" (base "ObjectSpace", nothing of its own). */
class LocalElementObjectSpaceClass : public zek::CppClassOf<LocalElementObjectSpace, LocalElementObjectSpaceClass>
{ public: LocalElementObjectSpaceClass(); };

} // namespace palvo
