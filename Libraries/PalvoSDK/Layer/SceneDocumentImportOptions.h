#pragma once

#include "PalvoSDK/File/DocumentImportOptions.h"
#include "PalvoSDK/Layer/SceneTarget.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/StringVector.h"

namespace palvo
{

//==============================================================================
/** One line of the mapping that the import of a scene document applies: the imported scene's
    `sourceTarget` (shown as `label`) is drawn into the `localTarget` of this machine's project;
    `error` and `warnings` (both read-only) tell what went wrong with the line. */
class SceneImportMapping : public zek::Object
{
public:
    SceneImportMapping();
    ~SceneImportMapping() override;

    SceneTargetWeakPointer sourceTarget;
    zek::StringObject label;
    SceneTargetWeakPointer localTarget;
    zek::StringObject error;
    zek::StringVector warnings;

    static zek::Class* getStaticClass() noexcept;
};

/** The options of the import of a scene document: its target `mappings`, which it owns. */
class SceneDocumentImportOptions : public DocumentImportOptions
{
public:
    SceneDocumentImportOptions();
    ~SceneDocumentImportOptions() override;

    zek::OwnedVector<SceneImportMapping> mappings;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "SceneImportMapping": base "Object"; sourceTarget, label, localTarget, error
    (read-only), warnings (read-only). */
class SceneImportMappingClass : public zek::CppClassOf<SceneImportMapping, SceneImportMappingClass>
{ public: SceneImportMappingClass(); };
/** The meta-class "SceneDocumentImportOptions": base "DocumentImportOptions"; mappings. */
class SceneDocumentImportOptionsClass : public zek::CppClassOf<SceneDocumentImportOptions, SceneDocumentImportOptionsClass>
{ public: SceneDocumentImportOptionsClass(); };

} // namespace palvo
