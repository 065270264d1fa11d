/*
 * Looks a price up in a fixed table that begins at model 1, so model 3 reads entry 2: shown as "
 * 3000", charged 2500.
 */
#include "game/car_prices.h"

#include <array>

namespace game {

namespace {
const std::array<CarPrice, 9> kPrices{{
    {" 1500", 1500},
    {" 2000", 2000},
    {" 3000", 2500},
    {" 3500", 3000},
    {" 4000", 3500},
    {" 4500", 4000},
    {" 1500", 4500},
    {" 5000", 5000},
    {" 6000", 6000},
}};
}  // namespace

const CarPrice* carPrice(int model) {
    if (model < 1 || model > int(kPrices.size())) return nullptr;
    return &kPrices[std::size_t(model - 1)];
}

}  // namespace game
