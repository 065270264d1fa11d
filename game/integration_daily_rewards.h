// IntegrationDailyRewards: books the prizes claimed in the daily-rewards calendar.
//
// While enabled it listens to the package's prize-claimed event; a prize for day d is looked up
// in the package, written to the log ("<unit> <amount>") and added to "MY_REWARD_KEY", which the
// store saves at once. Nothing in the game reads that key: daily prizes never change the cash
// balance.
#pragma once

#include "engine/behaviour.h"

class IntegrationDailyRewards : public engine::Behaviour {
public:
    void onEnable() override;
    void onDisable() override;

    // The prize handler: books the prize of calendar day `day`.
    void OnPrizeClaimed(int day);

private:
    int token_ = 0;  // 0: not listening
};
