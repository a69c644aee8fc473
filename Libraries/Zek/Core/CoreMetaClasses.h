#pragma once

#include "Zek/Core/Library.h"

namespace zek
{

/** The meta-class "Object": the root of every class. */
class ObjectClass : public CppClassOf<Object, ObjectClass>
{
public:
    ObjectClass() : CppClassOf ({ {}, true }) {}
    Class* getBaseClass() override  { return nullptr; }
};

/** The meta-class "Class". */
class ClassClass : public CppClassOf<Class, ClassClass>
{
public:
    ClassClass() : CppClassOf ({ "Object", true }) {}
};

/** The meta-class "CppClass". */
class CppClassClass : public CppClassOf<CppClass, CppClassClass>
{
public:
    CppClassClass() : CppClassOf ({ "Class", true }) {}
};

/** The meta-class "Library". */
class LibraryClass : public CppClassOf<Library, LibraryClass>
{
public:
    LibraryClass() : CppClassOf ({ "Object", true }) {}
};

// The library "Core" that registers them (with "ObjectSpace" and "ObjectConverter") is in
// Zek/Application/ZekCoreLibrary.h, next to the library "Zek" that composes every module's library.

} // namespace zek
