// Runs the page's program (tavo-node.js, the same build in one file) under
// node with a page that has no canvas: the text it writes is collected,
// files go in and come out of its memory file system.
'use strict';
const path = require('path');

// options: {args: [...], files: {'/script.txt': text}, outputs: ['/shot.png']}
// Resolves to {status, text, stderr, outputs: {path: Buffer}}.
function runTavoUnderNode(programJs, options) {
  const createTavo = require(path.resolve(programJs));
  return new Promise((resolve, reject) => {
    let text = '';
    let stderr = '';
    const outputs = {};
    let module = null;
    const page = {
      write(t) { text += t; },
      textShown() {},
      title() {},
      bell() {},
      nextKey() { return 'released'; },  // no keyboard: the input has ended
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
    const collect = (status) => {
      for (const p of options.outputs || []) {
        try { outputs[p] = Buffer.from(module.FS.readFile(p)); } catch { /* not written */ }
      }
      resolve({ status, text, stderr, outputs });
    };
    createTavo({
      page,
      arguments: options.args || [],
      // The shipped database lies beside the program in its file system.
      thisProgram: './this.program',
      preRun: [(m) => {
        module = m;
        for (const [p, content] of Object.entries(options.files || {})) m.FS.writeFile(p, content);
      }],
      print: (line) => { stderr += line + '\n'; },
      printErr: (line) => { stderr += line + '\n'; },
      onExit: collect,
      quit: (status) => collect(status),
    }).catch(reject);
  });
}

module.exports = { runTavoUnderNode };
