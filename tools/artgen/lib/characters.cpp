#include "lib/atlas.h"
namespace lh::art {
void AddCharacterRecipes(std::vector<Recipe>&) {}
}
