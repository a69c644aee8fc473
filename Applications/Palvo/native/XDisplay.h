#pragma once

namespace palvo::native
{

/** Whether the X display named by $DISPLAY can be opened now. */
bool canOpenXDisplay();

} // namespace palvo::native
