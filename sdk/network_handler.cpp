/*
 * Fetches one configuration document and hands its text or an error to the receiver. seturl
 * chooses the address, then set_Package checks for a network and calls SendRequest, which starts
 * waitForResult on the receiver. Without a network the receiver hears nothing.
 */
#include "sdk/network_handler.h"

#include "engine/log.h"
#include "sdk/document_kind.h"
#include "sdk/marquon_ads.h"
#include "sdk/utils_qrt_sdk.h"

void NetworkHandler::seturl() {
    switch (sdk::DocumentKind::xmltype) {
        case XML::Global: url = MarquonAds::UR; break;
        case XML::AGlobal: url = MarquonAds::AUR; break;
        case XML::Local: break;
    }
}

void NetworkHandler::set_Package(std::string_view) {
    if (UtilsQrtSdk::isInternetConnected()) {
        SendRequest();
    } else {
        engine::Log::write("Internet Not Available...");
    }
}

void NetworkHandler::SendRequest() {
    engine::WebRequest request = engine::WebRequest::get(url);
    UtilsQrtSdk::Log("URL is: " + url);
    // The routine holds a shared pointer to the handler while it waits, so the handler must itself
    // be owned by a shared_ptr.
    if (QRTNetworkHandlerDelegate* receiver = networkDelegate.get())
        receiver->startRoutine(waitForResult(shared_from_this(), std::move(request)));
}

engine::Routine NetworkHandler::waitForResult(std::shared_ptr<NetworkHandler> handler, engine::WebRequest request) {
    co_await request;
    // The routine runs on the receiver, so the receiver is alive while it runs.
    QRTNetworkHandlerDelegate* receiver = handler->networkDelegate.get();
    if (!receiver) co_return;
    // Cleared before the callback, so sending again through this handler starts no routine.
    handler->networkDelegate.reset();
    if (!request.error().empty()) {
        UtilsQrtSdk::Log("WWW Error: " + request.error());
        receiver->NetworkCallFailure(request.error());
    } else if (const std::string text = request.text(); text.find("site-info") != std::string::npos) {
        UtilsQrtSdk::Log("URL is: " + handler->url);
        receiver->NetworkCallFailure("No Ad File Found");
    } else {
        UtilsQrtSdk::Log("WWW Ok!: " + text);
        receiver->NetworkCallSuccess(text);
    }
}
