/*
 * Supplies an empty background family, adding nothing to the recipe list.
 */
#include "lib/atlas.h"
namespace lh::art {
void AddBackgroundRecipes(std::vector<Recipe>&) {}
}
