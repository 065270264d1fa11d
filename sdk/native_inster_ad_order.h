// The network order table: for every placement (mp_id), the network keys in the order in which
// mediation asks them.
//
// MarquonAds::ni holds one NativeInsterAdOrder; the parser replaces a placement's entries with
// MarquonAds::setdata_orderstring. Placements: 0 "selection", 1 "gp", 2 "exit" interstitials,
// 3 banner, 4 rewarded video, 5 native.
#pragma once

#include <string>
#include <vector>

// Most entries the parser keeps per placement; the pieces past it are dropped (and logged). There
// are seven networks and the house fall-back: a list that asks each of them several times fits
// with room to spare, while a runaway document (100,000 entries) can no longer stall each walk.
inline constexpr int kMaxOrderEntries = 64;

// One network of one placement's order.
struct ADNetwork {
    int mp_id = 0;               // placement, 0..5
    std::string network_adname;  // network key exactly as configured (blanks included)
    int netowrk_adorder = 0;     // position within the placement's order, 0 first
};

struct IDNetwork {
    std::vector<ADNetwork> adnetwork;

    void add_adnetwork(int setmp_id, std::string setname, int setorder);
};

struct NativeInsterAdOrder {
    IDNetwork idnetowrk;

    void addata(int setmp_id, std::string setname, int setorder);
};
