// Car prices of the garage: for car models 1..9, the text shown in the price label and the cash
// charged (also the balance a purchase needs). The two differ for models 3 to 7: model 3 shows
// " 3000" and costs 2500. Model 0 is always owned and has no price. Only models 0..4 are offered.
//
//     if (const game::CarPrice* price = game::carPrice(3)) label->text = price->shown;
#pragma once

namespace game {

struct CarPrice {
    const char* shown;  // begins with one space
    int charged;
};

// The price of model 1..9; null for model 0 and any other index.
const CarPrice* carPrice(int model);

}  // namespace game
