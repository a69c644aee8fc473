#pragma once

#include "Flox/ValueWidget/MainColumnTableRowWidget.h"

namespace flox
{

/** The table library's access to rows and tables for the main-column cells: one instance for the
    process, which the library installs as MainColumnTableRowWidget::rowAccess. */
MainColumnRowAccess* getTableMainColumnAccess();

} // namespace flox
