//# allFunctionsCalledOnLoad
// The line above, at the top of tavo.js (emscripten's --extern-pre-js),
// asks the browser to compile all of the script's functions while the file
// loads, off the page's thread: nearly all of them run as the program
// starts, and compiled one by one at their first call they would hold the
// page up.
