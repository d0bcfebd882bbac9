// The page around the program in the browser build: the calls into the
// hand-written glue (web/tavo_page.js) that both page files share.
#pragma once

// Offers the framebuffer's picture (4:3) as a download.
void pageSavePicture();
