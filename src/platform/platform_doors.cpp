#include "platform/platform_doors.h"

#include "platform/window.h"
#include "raster/presenter.h"

namespace {

constexpr PresenterWindow SYSTEM_WINDOW = {
    .available = windowAvailable,
    .open = windowOpen,
    .showPicture = windowShowPicture,
    .takeEvents = windowTakeEvents,
    .displayRate = windowDisplayRate,
    .close = windowClose,
};

}  // namespace

void installPlatformDoors() {
  installSystemConsole();
  installPresenterWindow(&SYSTEM_WINDOW);
}
