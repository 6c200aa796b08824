#include "lib/updates/executable_replacement.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace palvinor {
namespace {

std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

Status replaceExecutable(const std::string& target, std::string_view contents) {
  struct stat current {};
  if (::stat(target.c_str(), &current) != 0) return Status::failure(systemError(target));
  if (!S_ISREG(current.st_mode) || current.st_uid != ::geteuid()) {
    return Status::failure(target + " is not a per-user installation");
  }
  const std::filesystem::path path(target);
  const std::string folder = path.parent_path().string();
  std::string temporary = folder + "/." + path.filename().string() + ".update-XXXXXX";

  FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (file.get() < 0) return Status::failure(systemError("cannot write beside " + target));
  auto abandon = [&](const std::string& error) {
    ::unlink(temporary.c_str());
    return Status::failure(error);
  };
  if (!writeAll(file.get(), contents)) return abandon(systemError("write"));
  if (::fchmod(file.get(), current.st_mode & 07777) != 0) return abandon(systemError("chmod"));
  if (::fsync(file.get()) != 0) return abandon(systemError("fsync"));
  if (::close(file.release()) != 0) return abandon(systemError("close"));
  if (::rename(temporary.c_str(), target.c_str()) != 0) return abandon(systemError("rename"));
  // The rename itself is durable once the folder is flushed.
  FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.get() >= 0) ::fsync(directory.get());
  return Status::success();
}

}  // namespace palvinor
