/*
 * Looks up the required scene and template names in their registries, logging and returning those
 * absent; the development-build wrapper runs the same check and drops the returned list, so there
 * the log is the outcome.
 */
#include "app/name_check.h"

#include "engine/base/log.h"
#include "engine/base/os.h"
#include "engine/scene/world.h"

namespace lh {

std::vector<std::string> ReportUnregisteredNames(const std::vector<AskedName>& names) {
    std::vector<std::string> missing;
    for (const AskedName& n : names) {
        if (n.MayBeMissing) continue;
        bool scene = n.What == AskedName::Kind::Scene;
        if (scene ? SceneRegistry::Has(n.Name) : Templates::Has(n.Name)) continue;
        missing.push_back(n.Name);
        Debug::LogError(std::string(scene ? "Scene" : "Template") + " \"" + n.Name +
                        "\" is asked for by the code but nobody registers it");
    }
    return missing;
}

void CheckNamesInDevelopmentBuild(const std::vector<AskedName>& names) {
    if (Os().IsDevelopmentBuild()) ReportUnregisteredNames(names);
}

}  // namespace lh
