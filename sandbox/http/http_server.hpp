#pragma once

#include <httplib.h>
#include <sys/socket.h>

namespace palvinor::sandbox {

// The packaged cpp-httplib listens with a backlog of 5, fixed when the library was built.
// A burst of new connections beyond it is dropped and retried by the clients' TCP a
// second or more later, so bursts of UI requests would stall. Linux lets a listening
// socket call listen() again with a larger backlog.
class HttpServer : public httplib::Server {
 public:
  bool widenBacklog(int backlog = SOMAXCONN) { return ::listen(svr_sock_, backlog) == 0; }
};

}  // namespace palvinor::sandbox
