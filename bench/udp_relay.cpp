// A UDP relay between the two programs of a race over the network, for the
// tests and the benchmark: it delays every datagram each way by half the
// round trip asked for (plus some jitter, which reorders), and drops a
// share of them; and, when asked, drops a run of datagrams in a row (an
// outage), both ways. Loopback only; it ends by itself after its time.
//
//   tavo-udp-relay LISTEN_PORT HOST_PORT ROUND_TRIP_MS LOSS_PERCENT SECONDS [JITTER_MS
//                  [OUTAGE_AFTER OUTAGE_COUNT]]
//
// The guest joins 127.0.0.1:LISTEN_PORT; everything goes on to the host at
// 127.0.0.1:HOST_PORT, and the host's answers back to the guest. It ends
// after SECONDS, or two seconds after the last datagram once some came.
// The outage drops the OUTAGE_COUNT datagrams that come after the first
// OUTAGE_AFTER (counted in datagrams, not time: the same place of a race
// on a slow machine as on a fast one).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <random>
#include <vector>

namespace {

struct Held {
  int64_t dueMs;
  bool toHost;
  std::vector<unsigned char> bytes;
};

int64_t nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

sockaddr_in loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

int udpSocket(int port) {
  const int s = socket(AF_INET, SOCK_DGRAM, 0);
  if (s < 0) return -1;
  const sockaddr_in a = loopback(port);
  if (bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
    close(s);
    return -1;
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr,
                 "usage: %s LISTEN_PORT HOST_PORT ROUND_TRIP_MS LOSS_PERCENT SECONDS [JITTER_MS [OUTAGE_AFTER "
                 "OUTAGE_COUNT]]\n",
                 argv[0]);
    return 2;
  }
  const int listenPort = std::atoi(argv[1]);
  const int hostPort = std::atoi(argv[2]);
  const int oneWayMs = std::atoi(argv[3]) / 2;
  const double loss = std::atof(argv[4]) / 100.0;
  const int64_t endMs = nowMs() + 1000 * static_cast<int64_t>(std::atoi(argv[5]));
  const int jitterMs = argc > 6 ? std::atoi(argv[6]) : 0;
  const long outageAfter = argc > 8 ? std::atol(argv[7]) : 0;
  const long outageCount = argc > 8 ? std::atol(argv[8]) : 0;
  long heard = 0;
  const int guestSide = udpSocket(listenPort);
  const int hostSide = udpSocket(0);  // toward the host, from a port of its own
  if (guestSide < 0 || hostSide < 0) {
    std::perror("tavo-udp-relay: socket");
    return 1;
  }
  const sockaddr_in host = loopback(hostPort);
  sockaddr_in guest{};
  bool guestKnown = false;
  std::mt19937 random(1532);  // the same losses every run
  std::uniform_real_distribution<double> chance(0.0, 1.0);
  std::uniform_int_distribution<int> jitter(0, jitterMs);
  std::deque<Held> held;
  unsigned char buffer[65536];
  long forwarded = 0, dropped = 0;
  int64_t lastHeardMs = 0;
  while (nowMs() < endMs && (lastHeardMs == 0 || nowMs() - lastHeardMs < 2000 || !held.empty())) {
    int64_t waitMs = 50;
    for (const Held& h : held) waitMs = std::min<int64_t>(waitMs, std::max<int64_t>(0, h.dueMs - nowMs()));
    pollfd fds[2] = {{guestSide, POLLIN, 0}, {hostSide, POLLIN, 0}};
    if (poll(fds, 2, static_cast<int>(waitMs)) < 0) break;
    for (int side = 0; side < 2; ++side) {
      if ((fds[side].revents & POLLIN) == 0) continue;
      sockaddr_in from{};
      socklen_t fromLength = sizeof from;
      const ssize_t n = recvfrom(fds[side].fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
      if (n < 0) continue;
      lastHeardMs = nowMs();
      ++heard;
      if (side == 0) {
        guest = from;
        guestKnown = true;
      }
      const bool out = heard > outageAfter && heard <= outageAfter + outageCount;
      if (chance(random) < loss || out) {
        ++dropped;
        continue;
      }
      held.push_back({nowMs() + oneWayMs + (jitterMs > 0 ? jitter(random) : 0), side == 0,
                      std::vector<unsigned char>(buffer, buffer + n)});
    }
    const int64_t now = nowMs();
    for (auto it = held.begin(); it != held.end();) {
      if (it->dueMs > now) {
        ++it;
        continue;
      }
      if (it->toHost) {
        sendto(hostSide, it->bytes.data(), it->bytes.size(), 0, reinterpret_cast<const sockaddr*>(&host), sizeof host);
      } else if (guestKnown) {
        sendto(guestSide, it->bytes.data(), it->bytes.size(), 0, reinterpret_cast<const sockaddr*>(&guest),
               sizeof guest);
      }
      ++forwarded;
      it = held.erase(it);
    }
  }
  std::fprintf(stderr, "tavo-udp-relay: %ld forwarded, %ld dropped\n", forwarded, dropped);
  return 0;
}
