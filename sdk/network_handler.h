// Configuration download: the receiver of a fetch's result, and the single-use handler that
// fetches one configuration document.
//
// The boot controller derives from QRTNetworkHandlerDelegate and gives a new NetworkHandler to
// MarquonAds::setConfig, which picks the address from the document kind and starts the fetch.
// The handler's waiting routine runs on the receiver, so it ends if the receiver's scene goes
// first; the receiver hears the result at most once.
//
//     MarquonAds::setConfig(false, AGameUtils::PACKAGE_NAME(), AGameUtils::PRODUCT_NAME, "1",
//                           std::make_shared<NetworkHandler>(this),
//                           MarquonAds::ScreenOrientation_Landscape);
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/web_request.h"

class QRTNetworkHandlerDelegate : public engine::Behaviour {
public:
    virtual void NetworkCallFailure(std::string errorMsg) = 0;
    virtual void NetworkCallSuccess(std::string data) = 0;
};

class NetworkHandler : public std::enable_shared_from_this<NetworkHandler> {
public:
    explicit NetworkHandler(QRTNetworkHandlerDelegate* receiver) : networkDelegate(receiver) {}

    // Address to fetch, chosen by seturl.
    std::string url;
    // Receiver of the result; cleared once the result is delivered.
    engine::Ref<QRTNetworkHandlerDelegate> networkDelegate;

    // The online game document's address for the kind Global, the account document's for AGlobal
    // (an absent value becoming ""); unchanged for Local.
    void seturl();
    // Starts the fetch when the device reports a network; the value is not used.
    void set_Package(std::string_view value);
    // Issues the request and starts the waiting routine on the receiver.
    void SendRequest();

private:
    static engine::Routine waitForResult(std::shared_ptr<NetworkHandler> handler, engine::WebRequest request);
};
