#pragma once

#include "Zek/Core/Library.h"

namespace zek
{

class ObjectSpace;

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

// The meta-classes "ObjectSpace" (Zek/Network/ObjectSpace.h) and "ObjectConverter"
// (Zek/Core/ObjectConverter.h) are registered by this library too.

//==============================================================================
/** The library "Core": the object, meta-class, library, object-space and converter classes. */
class ZekCoreLibrary : public Library
{
public:
    ZekCoreLibrary();
    ~ZekCoreLibrary() override;
    juce::String getLibraryName() const override    { return "Core"; }
};

/** The library "Zek": Core, Atomic, Pointer, Container, Standard and Network, in this order. */
class ZekLibrary : public Library
{
public:
    ZekLibrary();
    ~ZekLibrary() override;
    juce::String getLibraryName() const override    { return "Zek"; }
};

//==============================================================================
/** Creates the class registry, the top-level library and the library "Zek" (declaring all its classes).
    Returns the top-level library. Can run again after shutdownObjectModel(). */
TopLevelLibrary& initializeObjectModel();

/** Deletes the top-level library (and with it every library still in it), then the registry. */
void shutdownObjectModel();

} // namespace zek
