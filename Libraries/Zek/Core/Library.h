#pragma once

#include "Zek/Core/ClassGenerator.h"

namespace zek
{

//==============================================================================
/** One row of a module library's registration table: a meta-class or a class generator under a
    name. Write rows with registerClass<MetaClass> ("Name") and registerGenerator<Generator> ("Name"). */
struct LibraryRegistration
{
    const char* name;
    std::unique_ptr<Class> (*createClass)();
    std::unique_ptr<ClassGenerator> (*createGenerator)();
};

template <class MetaClass>
constexpr LibraryRegistration registerClass (const char* name)
{
    return { name, [] () -> std::unique_ptr<Class> { return std::make_unique<MetaClass>(); }, nullptr };
}

template <class Generator>
constexpr LibraryRegistration registerGenerator (const char* name)
{
    return { name, nullptr, [] () -> std::unique_ptr<ClassGenerator> { return std::make_unique<Generator>(); } };
}

//==============================================================================
/**
    A class library: owns the meta-classes and class generators of one module, in registration
    order, and its sub-libraries. A library's constructor only registers; the library tree is
    declared when it joins the top-level library.

    Libraries are added, declared, undeclared and removed on the thread that starts and stops the
    program (or loads plug-ins). Declaring and undeclaring take the class registry's model lock, so
    that a class generated meanwhile on another thread never sees a library class half-declared.
*/
class Library : public Object
{
public:
    Library();
    /** Undeclares the library when it is declared, then removes and deletes the sub-libraries (last
        first), then the classes, then the generators. */
    ~Library() override;

    /** The module's short name ("Core", "Atomic"...). */
    virtual juce::String getLibraryName() const = 0;
    /** A description of the library; empty unless overridden. */
    virtual juce::String getDescription() const     { return {}; }
    /** Makes library a sub-library of this one (its parent becomes this library). */
    virtual void addLibrary (std::unique_ptr<Library> library);

    /** The meta-class "Library" (null while the core library is not registered). */
    Class* computeClass() override;

    //==============================================================================
    /** Names the class with the interned plain expression of name, registers it, and keeps it.
        Returns the class. */
    Class* addClass (const juce::String& name, std::unique_ptr<Class> cls);
    /** Adds a default-constructed meta-class of type ClassType under name. */
    template <class ClassType>
    ClassType* addClass (const juce::String& name)  { return static_cast<ClassType*> (addClass (name, std::make_unique<ClassType>())); }
    /** Names the generator, registers it under name (replacing an earlier one of that name in the
        registry) and keeps it. Returns the generator. */
    ClassGenerator* addClassGenerator (const juce::String& name, std::unique_ptr<ClassGenerator> generator);

    /** Declares the classes in registration order (each declares its base first), then the
        sub-libraries in order. */
    void declare();
    /** When declared: undeclares the sub-libraries from last to first, then the classes from last to first. */
    void undeclare();
    bool isDeclared() const noexcept                { return declared; }

    /** Undeclares, unregisters and deletes a class of this library; nothing for another class. */
    void removeClass (Class* cls);
    /** Removes, unregisters (dropping its generated classes) and deletes the first generator of that name. */
    void removeClassGenerator (const juce::String& name);
    /** Undeclares, removes and deletes the first sub-library of that name. */
    void removeLibrary (const juce::String& name);
    /** Undeclares, removes and deletes exactly that sub-library (two may share a name); nothing for a
        library that is not a sub-library of this one. */
    void removeSubLibrary (Library* library);

    /** The first sub-library with that name, or null. */
    Library* findLibrary (const juce::String& name) const;
    /** Follows a path of library names joined by "/" ("Zek/Core"); null when a step names no sub-library. */
    Library* findLibraryByPath (const juce::String& path) const;

    /** Appends every class inheriting from baseClass (concrete ones only when asked), in registration
        order, then those of the sub-libraries in order. */
    void collectClasses (Class* baseClass, bool concreteOnly, std::vector<Class*>& list) const;
    /** Deletes the default instances of every class of the tree, generated classes included. */
    void resetDefaultObjects();

    int getNumSubLibraries() const noexcept         { return (int) subLibraries.size(); }
    Library* getSubLibrary (int i) const noexcept   { return subLibraries[(size_t) i].get(); }
    int getNumClasses() const noexcept              { return (int) classes.size(); }
    Class* getClassAt (int i) const noexcept        { return classes[(size_t) i].get(); }
    int getNumGenerators() const noexcept           { return (int) generators.size(); }
    ClassGenerator* getGeneratorAt (int i) const noexcept { return generators[(size_t) i].get(); }

protected:
    /** Registers the rows of a table in order (a generator directly after the class of its name). */
    void addRegistrations (const LibraryRegistration* rows, size_t numRows);
    template <size_t N>
    void addRegistrations (const LibraryRegistration (&rows)[N])       { addRegistrations (rows, N); }

    /** Undeclares the library (default instances go while every class they use still exists), then
        removes the rows of the table in exactly the reverse order; each meta-class clears its class
        handle as it is deleted. */
    void removeRegistrations (const LibraryRegistration* rows, size_t numRows);
    template <size_t N>
    void removeRegistrations (const LibraryRegistration (&rows)[N])    { removeRegistrations (rows, N); }

    /** Destroys what the library built, in reverse order; derived destructors may call it early. */
    void removeEverything();
    /** The class of this library registered under a plain name, or null. */
    Class* findOwnClass (const juce::String& name) const;

private:
    std::vector<std::unique_ptr<Library>> subLibraries;
    std::vector<std::unique_ptr<Class>> classes;
    std::vector<std::unique_ptr<ClassGenerator>> generators;
    bool declared = false;
};

//==============================================================================
/** The one process-wide root of the library tree: adding a library declares its whole tree. */
class TopLevelLibrary : public Library
{
public:
    /** The top-level library, created on first use. */
    static TopLevelLibrary* getInstance();
    /** The top-level library if it exists, without creating it. */
    static TopLevelLibrary* getInstanceWithoutCreating() noexcept;
    /** Deletes it (the global becomes null first; a call made while it goes gets null, not a new one). */
    static void deleteInstance();

    juce::String getLibraryName() const override    { return "<top-level>"; }
    /** Appends the library and declares its whole tree. */
    void addLibrary (std::unique_ptr<Library> library) override;
};

//==============================================================================
/**
    Keeps (and owns) one instance of every concrete class that inherits from a named base class, made
    when each such class is declared and deleted when it is undeclared. The class registry owns the
    lists and calls them under its model lock.
*/
class AutoDeclaredSingletons
{
public:
    explicit AutoDeclaredSingletons (const juce::String& baseClassName);
    /** The instances go as their classes are undeclared, before the list is deleted; any still held
        here are deleted with the list. */
    virtual ~AutoDeclaredSingletons();

    /** Until the base class is declared, watches for it (no instance for it); afterwards, makes one
        instance of each concrete class that inherits from it. */
    void classDeclared (Class& cls);
    /** Deletes the instances of exactly that class; forgets the base class when it is that class. */
    void classUndeclared (Class& cls);

    int getNumInstances() const noexcept            { return (int) instances.size(); }
    Object* getInstanceAt (int index) const noexcept { return instances[(size_t) index].get(); }
    /** The names of the instances (their "name" text, else their class's friendly name), sorted by code point. */
    juce::StringArray getInstanceNames() const;
    /** The first instance with that name, or null. */
    Object* findInstanceByName (const juce::String& name) const;
    /** The first instance whose class-expression text is name, or null. */
    Object* findInstanceByClassName (const juce::String& name) const;

protected:
    /** Called at the end of every classDeclared and classUndeclared (the list is consistent again,
        whether or not an instance came or went); does nothing by default. Lists that keep a typed view
        of the instances, or answers that depend on the classes, refresh them here. */
    virtual void classesChanged() {}

private:
    void addInstanceFor (Class& cls);

    juce::String baseClassName;
    Class* baseClass = nullptr;
    std::vector<std::unique_ptr<Object>> instances;
};

} // namespace zek
