#include "lib/atlas.h"
namespace lh::art {
void AddUiRecipes(std::vector<Recipe>&) {}
}
