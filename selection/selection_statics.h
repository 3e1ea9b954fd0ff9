// Registration of the level page's class-level statics under "Class.Field".
#pragma once

namespace cubi {

void RegisterSelectionStatics();

}  // namespace cubi
