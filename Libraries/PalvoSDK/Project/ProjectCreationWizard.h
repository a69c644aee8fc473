#pragma once

#include "Zek/Core/Object.h"
#include "Zek/Core/Class.h"

namespace palvo
{

//==============================================================================
/** What makes a new project for the user, step by step: the base that project creation wizards
    provided by other libraries derive from. This library provides none. Abstract. */
class ProjectCreationWizard : public zek::Object
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ProjectCreationWizard": abstract, base "Object", nothing declared. */
class ProjectCreationWizardClass : public zek::CppClassOf<ProjectCreationWizard, ProjectCreationWizardClass>
{ public: ProjectCreationWizardClass(); };

} // namespace palvo
