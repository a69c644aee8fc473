/*
 * Registers the abstract meta-class from which concrete project creation wizards can derive.
 */
#include "PalvoSDK/Project/ProjectCreationWizard.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (ProjectCreationWizard)

ProjectCreationWizardClass::ProjectCreationWizardClass() : CppClassOf ({ "Object", true }) {}

} // namespace palvo
