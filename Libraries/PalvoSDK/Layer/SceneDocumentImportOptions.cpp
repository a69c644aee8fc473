/*
 * Attaches the options of a scene import, and the mapping lines they own, to the reflection
 * system: the constructors make each reflected member a child of its holder, and the meta-classes
 * list the same members by name, type and read-only flag.
 */
#include "PalvoSDK/Layer/SceneDocumentImportOptions.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

SceneImportMapping::SceneImportMapping()
{
    // SceneTargetWeakPointer::acceptsInterpreter looks for a composition among the pointer's
    // ancestors, and such a walk needs the parent link set here.
    sourceTarget.setParent (this);
    label.setParent (this);
    localTarget.setParent (this);
    error.setParent (this);
    warnings.setParent (this);
}

SceneImportMapping::~SceneImportMapping() = default;

SceneDocumentImportOptions::SceneDocumentImportOptions()
{
    mappings.setParent (this);
}

SceneDocumentImportOptions::~SceneDocumentImportOptions() = default;

PALVO_DEFINE_STATIC_CLASS (SceneImportMapping)
PALVO_DEFINE_STATIC_CLASS (SceneDocumentImportOptions)

SceneImportMappingClass::SceneImportMappingClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (SceneImportMapping, sourceTarget, "SceneTargetWeakPointer", false),
                      ZEK_VARIABLE (SceneImportMapping, label, "String", false),
                      ZEK_VARIABLE (SceneImportMapping, localTarget, "SceneTargetWeakPointer", false),
                      ZEK_VARIABLE (SceneImportMapping, error, "String", true),
                      ZEK_VARIABLE (SceneImportMapping, warnings, "StringVector", true) } })
{
}

SceneDocumentImportOptionsClass::SceneDocumentImportOptionsClass()
    : CppClassOf ({ "DocumentImportOptions", false, {},
                    { ZEK_VARIABLE (SceneDocumentImportOptions, mappings, "OwnedVector(SceneImportMapping)", false) } })
{
}

} // namespace palvo
