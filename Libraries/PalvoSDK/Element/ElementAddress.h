#pragma once

#include "PalvoSDK/DescribedGeneratedClass.h"
#include "PalvoSDK/File/Reference/FileReference.h"
#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"
#include "Zek/Core/View.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

class AnnotatedElement;
class ElementReferenceLocationClass;

//==============================================================================
/** How an element address designates its element: "internalIndirect" 0 (through an owned-pointer
    variable), "internalDirect" 1 (the element itself), "external" 2 (a file). */
class ElementReferenceLocation : public zek::Enumeration
{
public:
    enum : int { internalIndirect = 0, internalDirect, external };
    explicit ElementReferenceLocation (juce::int64 initialValue = internalIndirect);

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    Designates an annotated element: `location` says which of `elementPointer` (the owned-pointer
    variable holding it), `directPointer` (the element itself) and `file` (a document or data file)
    does; `target` (read-only) is the element designated now, kept up to date by the address.
    The classes ElementAddress(X) that the generator "ElementAddress" makes for an element class X
    declare `directPointer`, `file` and `target`, typed for X. Not animatable.

    On the rendering service the address observes the owned pointer it designates, so that a new
    pointee becomes the target at once; elsewhere the target follows at the next resolution.
*/
class ElementAddress : public zek::Object,
                       public zek::View
{
public:
    ElementAddress();
    ~ElementAddress() override;

    ElementReferenceLocation location;
    zek::WeakPointer<zek::ObjectOwnedPointer> elementPointer;
    zek::ObjectWeakPointer directPointer;
    FileReference file;
    zek::ObjectWeakPointer target;

    //==============================================================================
    /** Designates the element held by pointer (`internalIndirect`); the file and direct pointer are cleared. */
    void setElementPointer (zek::ObjectOwnedPointer* pointer);
    /** Designates element itself (`internalDirect`); the file and owned pointer are cleared. */
    void setDirectPointer (AnnotatedElement* element);
    /** Designates the content of a file (`external`). */
    void setFile (File* newFile);
    /** Designates the content of the file at path (`external`). */
    void setFilePath (const juce::String& path);
    /** Recomputes `target` from the current location (notifying when it changes). */
    void resolveTarget();

    AnnotatedElement* getTarget();
    /** Makes the file reference a user of its current file only (FileReference::updateUser). */
    void registerAsFileUser();

    /** Older documents name the renderers of "Standard Pack" by older folders: the path they stand for now. */
    static juce::String upgradeLegacyPackPath (const juce::String& path);

    /** The longest stored file path an address accepts. */
    static constexpr int maxStoredPathLength = 4096;

    //==============================================================================
    /** The file name for an external address; else the name of the shared element that owns the
        designated owned pointer ("CYCLE ERROR" when that name leads back here); else the target's
        name, or "<detached>". */
    juce::String toString() const override;
    void exportVariable (zek::ObjectExporter& exporter, int index) const override;
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    void attachVariables() override;
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

    // View
    void objectChanged (zek::Object& object, zek::Object& changedObject) override;

    static zek::Class* getStaticClass() noexcept;

private:
    /** The owned pointer elementPointer designated when the address last started observing. */
    zek::ObjectWeakPointer observedElementPointer;

    void setTargetElement (zek::Object* element);
    void observeElementPointer();
    void resolveUnlessSilent();
};

/** The element an owned pointer holds when it may be a target: an annotated element not being destroyed. */
AnnotatedElement* getAddressableElement (zek::ObjectOwnedPointer& pointer);

/** The generator "ElementAddress" (parameter `element`, an Object class). */
class ElementAddressClassGenerator : public DescribedGeneratedClassGenerator
{
public:
    ElementAddressClassGenerator();
};

//==============================================================================
/** The meta-class "ElementReferenceLocation": its elements, in value order, with no labels. */
class ElementReferenceLocationClass : public zek::EnumerationClassOf<ElementReferenceLocation, ElementReferenceLocationClass>
{ public: ElementReferenceLocationClass(); };
/** The meta-class "ElementAddress". */
class ElementAddressClass : public zek::CppClassOf<ElementAddress, ElementAddressClass>
{ public: ElementAddressClass(); };

} // namespace palvo
