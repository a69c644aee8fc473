#pragma once

#include "PalvoSDK/File/FileReference.h"
#include "Zek/Atomic/Boolean.h"

namespace palvo
{

/** Bakes an element into a file: `useProxy` (play the baked file instead of the live element) and
    `bakeFile` (the last file made). Abstract; not animatable. */
class ElementBaker : public zek::Object
{
public:
    ElementBaker();

    zek::Boolean useProxy;
    FileReference bakeFile;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ElementBaker". */
class ElementBakerClass : public zek::CppClassOf<ElementBaker, ElementBakerClass>
{ public: ElementBakerClass(); };

} // namespace palvo
