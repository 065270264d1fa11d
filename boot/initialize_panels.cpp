/*
 * Loads two panel pictures in strict sequence: the second fetch waits until the first routine has
 * ended, whether it showed its picture or failed.
 */
#include "boot/initialize_panels.h"

#include "boot/asset_files.h"
#include "engine/log.h"

void InitializePanels::awake() { startRoutine(loadPictures()); }

engine::Routine InitializePanels::loadPictures() {
    imagePath1 = boot::assetAddress("PrivacyPanel.jpg");
    engine::Log::write(imagePath1);
    co_await boot::loadPicture(imagePath1, PrivacyPanel, [] { return true; });
    imagePath2 = boot::assetAddress("WithDrawpanel.jpg");
    engine::Log::write(imagePath2);
    co_await boot::loadPicture(imagePath2, WithdrawPanel, nullptr);
}
