#pragma once
// Start-up check of a development build: every scene and template name the code asks for is
// registered by someone. Run it after all registrations.
#include <string>
#include <vector>

#include "app/scene_names.h"

namespace lh {

// The names of the list that nobody registered, each also reported on the error log. Names that
// may be missing are passed over.
std::vector<std::string> ReportUnregisteredNames(const std::vector<AskedName>& names);

// In a development build only, ReportUnregisteredNames over `names`.
void CheckNamesInDevelopmentBuild(const std::vector<AskedName>& names = AskedNames());

}  // namespace lh
