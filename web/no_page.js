// The page object of a program run by node at build time (tavo-icon-node):
// no canvas to show on, no keyboard (the input has ended), text dropped.
Module.page = {
  write() {},
  textShown() {},
  title() {},
  bell() {},
  nextKey() { return 'released'; },
  keyArrives() { return Promise.resolve(); },
  // The user folder is the memory's own, there from the start.
  folderRead() { return true; },
  folderArrives() { return Promise.resolve(); },
  keyOrTimeout() { return Promise.resolve(); },
  canPresent() { return false; },
  open() {},
  present() {},
  close() {},
  download() {},
};
