#include "lib/atlas.h"
namespace lh::art {
void AddItemRecipes(std::vector<Recipe>&) {}
}
