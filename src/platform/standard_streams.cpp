// A program started with a standard stream closed would hand that
// descriptor number to the next file it opens: the database would be read
// as keys, a picture would receive the text meant for the screen. Each
// closed one of the three is opened on /dev/null before anything else.
#include "platform/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

void keepStandardStreamsOpen() {
  int saved = errno;
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open takes the lowest free number, which is fd itself.
    int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) close(opened);
  }
  errno = saved;
}
