/*
 * Installs a new program file by writing the full contents to a hidden temporary file in the
 * target's folder. It copies the old file's mode, flushes the file, renames it over the target,
 * and then flushes the folder. The temporary file is removed on every failure before the rename
 * succeeds.
 */
#include "lib/updates/executable_replacement.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "lib/file_descriptor.hpp"

namespace palvinor {
namespace {

std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

Status replaceExecutable(const std::string& target, std::string_view contents) {
  struct stat current {};
  // stat follows a link at target, so the regular-file and owner checks apply to the file the link
  // leads to.
  if (::stat(target.c_str(), &current) != 0) return Status::failure(systemError(target));
  if (!S_ISREG(current.st_mode) || current.st_uid != ::geteuid()) {
    return Status::failure(target + " is not a per-user installation");
  }
  const std::filesystem::path path(target);
  const std::string folder = path.parent_path().string();
  // mkostemp replaces the six X's and creates the file exclusively. Keeping it in the target's
  // folder keeps the rename on one filesystem.
  std::string temporary = folder + "/." + path.filename().string() + ".update-XXXXXX";

  FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (file.get() < 0) return Status::failure(systemError("cannot write beside " + target));
  auto abandon = [&](const std::string& error) {
    ::unlink(temporary.c_str());
    return Status::failure(error);
  };
  if (!writeAll(file.get(), contents)) return abandon(systemError("write"));
  // The mask 07777 carries the old permission bits over, so a 0755 program stays executable.
  if (::fchmod(file.get(), current.st_mode & 07777) != 0) return abandon(systemError("chmod"));
  if (::fsync(file.get()) != 0) return abandon(systemError("fsync"));
  if (!file.close()) return abandon(systemError("close"));
  if (::rename(temporary.c_str(), target.c_str()) != 0) return abandon(systemError("rename"));
  // The rename itself is durable once the folder is flushed.
  FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // A folder that can't be opened or flushed is not reported, since the new file is already in
  // place.
  if (directory.get() >= 0) ::fsync(directory.get());
  return Status::success();
}

}  // namespace palvinor
