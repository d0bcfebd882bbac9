// The standard streams on Windows: bytes as the program writes them (the
// runtime would turn each line end into CR LF, and a report or a log would
// differ from the one on other systems), and each closed one opened on NUL
// so that no file the program opens takes its number.
#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdio>

#include "platform/standard_streams.h"

void keepStandardStreamsOpen() {
  const int saved = errno;
  for (int fd = 0; fd <= 2; ++fd) {
    if (_get_osfhandle(fd) == -1 || _get_osfhandle(fd) == -2) {
      const int opened = _open("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
      if (opened >= 0 && opened != fd) {
        _dup2(opened, fd);
        _close(opened);
      }
    }
    _setmode(fd, _O_BINARY);
  }
  errno = saved;
}
