/*
 * Makes the element module known to the object system for as long as the library object lives.
 * Construction registers the classes and generators of one table, then installs two hooks: one
 * tells dynamic variable vectors which class counts as an element, the other lets the rendering
 * context update an element. Destruction takes the hooks out before the classes, so neither hook
 * is still installed when the element class is removed.
 */
#include "PalvoSDK/Element/PalvoSDKElementLibrary.h"

#include "PalvoSDK/Element/ElementReferencer.h"
#include "PalvoSDK/Element/ElementBaker.h"
#include "PalvoSDK/Element/ElementSelection.h"
#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/Engine/Frame/RenderingContext.h"
#include "PalvoSDK/File/ElementPresetLibraryFile.h"
#include "Zek/Container/DynamicVariableVector.h"

namespace palvo
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration elementRegistrations[] =
    {
        zek::registerClass<ElementPresetClass>                          ("ElementPreset"),
        zek::registerClass<ElementDefaultPresetClass>                   ("ElementDefaultPreset"),
        zek::registerClass<ElementPresetsClass>                         ("ElementPresets"),
        zek::registerClass<ElementPresetSelectorClass>                  ("ElementPresetSelector"),
        zek::registerClass<ElementPresetLibraryFileClass>               ("ElementPresetLibraryFile"),
        zek::registerClass<ElementPresetsMapClass>                      ("ElementPresetsMap"),
        zek::registerClass<ElementPresetLibraryClass>                   ("ElementPresetLibrary"),
        zek::registerClass<ElementPresetLibrariesClass>                 ("ElementPresetLibraries"),
        zek::registerClass<ElementBakerClass>                           ("ElementBaker"),
        zek::registerClass<ElementClass>                                ("Element"),
        zek::registerClass<AnnotatedElementClass>                       ("AnnotatedElement"),
        zek::registerClass<ElementSelectionClass>                       ("ElementSelection"),
        zek::registerClass<ToolClass>                                   ("Tool"),
        zek::registerClass<ExposableToolClass>                          ("ExposableTool"),
        zek::registerClass<ControlToolClass>                            ("ControlTool"),
        zek::registerClass<DescriptionToolClass>                        ("DescriptionTool"),
        zek::registerClass<ElementReferenceLocationClass>               ("ElementReferenceLocation"),
        zek::registerClass<ElementReferencerDynamicVariableVectorClass> ("ElementReferencerDynamicVariableVector"),
        zek::registerClass<ElementAddressClass>                         ("ElementAddress"),
        zek::registerGenerator<ElementAddressClassGenerator>            ("ElementAddress"),
        zek::registerClass<ElementReferencerClass>                      ("ElementReferencer"),
        zek::registerGenerator<ReferencerClassGenerator>                ("Referencer"),
    };

    // The hook receives this function, not a class pointer, so the class is asked for when the
    // hook is called and not when it is installed.
    zek::Class* getElementClass()     { return Element::getStaticClass(); }

    // Adapts the member call to a plain function whose address the rendering context can hold. The
    // result is true after every call, so it tells a caller nothing about how the update went.
    bool updateElement (Element& element, FrameInformation& frame)
    {
        element.update (frame);
        return true;
    }
}

PalvoSDKElementLibrary::PalvoSDKElementLibrary()
{
    // The destructor passes this same table to removeRegistrations, so an entry added to the table
    // is both registered and removed without further code.
    addRegistrations (elementRegistrations);
    // Dynamic variables whose values are elements are then selected, so that element walks reach them.
    zek::DynamicVariableVector::elementClass.install (&getElementClass);
    RenderingContext::elementUpdate.install (&updateElement);
}

PalvoSDKElementLibrary::~PalvoSDKElementLibrary()
{
    // The hooks are removed in the opposite order of their installation, and each removal names
    // the function that was installed, so the pairs here and in the constructor have to be changed
    // together.
    RenderingContext::elementUpdate.remove (&updateElement);
    zek::DynamicVariableVector::elementClass.remove (&getElementClass);
    removeRegistrations (elementRegistrations);
}

} // namespace palvo
