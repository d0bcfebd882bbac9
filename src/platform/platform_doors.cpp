/*
 * Gives the layers below their console, file replacing and window; the window's function table is
 * a static constant, so the pointer handed over stays valid.
 */
#include "platform/platform_doors.h"

#include "platform/data_file.h"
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
  installFileReplacing();
  installPresenterWindow(&SYSTEM_WINDOW);
}
