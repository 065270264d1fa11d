/*
 * Appends entries to the network order table, with addata forwarding to the vector; neither
 * placement, duplicates nor order is checked.
 */
#include "sdk/native_inster_ad_order.h"

#include <utility>

void IDNetwork::add_adnetwork(int setmp_id, std::string setname, int setorder) {
    adnetwork.push_back(ADNetwork{setmp_id, std::move(setname), setorder});
}

void NativeInsterAdOrder::addata(int setmp_id, std::string setname, int setorder) {
    idnetowrk.add_adnetwork(setmp_id, std::move(setname), setorder);
}
