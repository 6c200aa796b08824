/*
 * Keeps the host's own folders at 0700 and its files at 0600. The parents are checked and created
 * first, then the folder is opened through a descriptor that refuses links. Mode and ownership are
 * checked on that descriptor, and files are written through it. writePrivateFile expects a folder
 * that ensurePrivateFolder has prepared: it refuses any folder open to group or others.
 */
#include "lib/private_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "lib/file_descriptor.hpp"

namespace palvinor {
namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

std::string systemError(const std::string& what, int error) {
  return what + ": " + std::strerror(error);
}

// Opens the folder itself, never what a link in its place points to.
Result<int> openOwnFolder(const std::string& path) {
  // O_NOFOLLOW makes a link at the last component fail with ELOOP, and O_DIRECTORY makes a plain
  // file fail with ENOTDIR; each gets its own message below.
  int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    int error = errno;
    if (error == ELOOP) return Result<int>::failure(path + " is a symbolic link, not a folder");
    if (error == ENOTDIR) return Result<int>::failure(path + " is not a folder");
    return Result<int>::failure(systemError(path, error));
  }
  struct stat info {};
  // Ownership is read from the opened descriptor, so it describes the very folder that later calls
  // use. A failed fstat is also reported as another user's folder.
  if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid()) {
    ::close(fd);
    return Result<int>::failure(path + " belongs to another user");
  }
  return Result<int>::success(fd);
}

// Root is accepted because it owns system parents such as "/" and "/home".
bool trustedOwner(uid_t owner) { return owner == ::geteuid() || owner == 0; }

// Walks the folder's parents, creating missing ones. A parent another user
// owns could have our folder swapped under us, and a link of theirs could be
// pointed elsewhere later, so both are refused; the user's own links (a
// profile on another disk) are fine. The real location's parents are checked
// too, since that is where the folder ends up.
Status checkParents(const std::filesystem::path& folder) {
  const auto parent = folder.parent_path();
  std::filesystem::path prefix;
  struct stat info {};
  for (const auto& part : parent) {
    prefix /= part;
    // Only a missing entry is created, at 0700. EEXIST is tolerated in case something else creates
    // the entry between the lstat and the mkdir.
    if (::lstat(prefix.c_str(), &info) != 0 && errno == ENOENT) {
      if (::mkdir(prefix.c_str(), kFolderMode) != 0 && errno != EEXIST) {
        return Status::failure(systemError(prefix.string(), errno));
      }
    }
    // lstat runs again so that the owner checked belongs to the entry itself, never to what a link
    // points to.
    if (::lstat(prefix.c_str(), &info) != 0) {
      return Status::failure(systemError(prefix.string(), errno));
    }
    if (!trustedOwner(info.st_uid)) {
      return Status::failure(prefix.string() + " belongs to another user");
    }
  }
  // A bare name such as "cache" has an empty parent, so there is nothing to resolve.
  if (parent.empty()) return Status::success();
  std::error_code error;
  // canonical resolves the user's own links, so the second walk checks every owner on the real
  // path the folder ends up under.
  const auto real = std::filesystem::canonical(parent, error);
  if (error) return Status::failure(parent.string() + ": " + error.message());
  prefix.clear();
  for (const auto& part : real) {
    prefix /= part;
    if (::lstat(prefix.c_str(), &info) != 0) {
      return Status::failure(systemError(prefix.string(), errno));
    }
    if (!trustedOwner(info.st_uid)) {
      return Status::failure(prefix.string() + " belongs to another user");
    }
  }
  return Status::success();
}

// The generator is seeded once per thread. The name starts with a dot, for example
// ".icon.png.tmp-" followed by a 64-bit number.
std::string temporaryName(std::string_view name) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  return "." + std::string(name) + ".tmp-" + std::to_string(random());
}

}  // namespace

Status ensurePrivateFolder(const std::string& path) {
  if (path.empty()) return Status::failure("no folder given");
  // Parents are checked, and created if missing, before the folder itself is made.
  if (auto parents = checkParents(path); !parents.ok()) return parents;
  if (::mkdir(path.c_str(), kFolderMode) != 0 && errno != EEXIST) {
    return Status::failure(systemError(path, errno));
  }
  auto opened = openOwnFolder(path);
  if (!opened.ok()) return Status::failure(opened.error());
  FileDescriptor folder(opened.value());
  struct stat info {};
  if (::fstat(folder.get(), &info) != 0) return Status::failure(systemError(path, errno));
  // The mask 07777 also keeps the setuid, setgid and sticky bits, so an existing 0755 folder
  // differs from 0700 and is narrowed through the descriptor, not the path.
  if ((info.st_mode & 07777) != kFolderMode && ::fchmod(folder.get(), kFolderMode) != 0) {
    return Status::failure(systemError(path, errno));
  }
  return Status::success();
}

Status writePrivateFile(const std::string& folderPath, std::string_view name,
                        std::string_view bytes) {
  // The name must be a single entry so that openat and renameat stay inside the opened folder.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) {
    return Status::failure("not a file name: " + std::string(name));
  }
  auto opened = openOwnFolder(folderPath);
  if (!opened.ok()) return Status::failure(opened.error());
  FileDescriptor folder(opened.value());
  struct stat info {};
  // Any group or other bit refuses the write; for example, mode 0750 gives 0750 & 077 = 050.
  if (::fstat(folder.get(), &info) != 0 || (info.st_mode & 077) != 0) {
    return Status::failure(folderPath + " is open to other users");
  }

  std::string temporary;
  int fd = -1;
  // At most 8 names are tried. Only EEXIST, a name clash, leads to another try; any other error
  // stops at once and keeps its errno for the message below.
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    temporary = temporaryName(name);
    fd = ::openat(folder.get(), temporary.c_str(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
    if (fd < 0 && errno != EEXIST) break;
  }
  const std::string target = folderPath + "/" + std::string(name);
  if (fd < 0) return Status::failure(systemError(target, errno));
  FileDescriptor file(fd);
  // On every later failure, the temporary name is removed relative to the opened folder, so no
  // stray file stays behind.
  auto abandon = [&](const std::string& error) {
    ::unlinkat(folder.get(), temporary.c_str(), 0);
    return Status::failure(error);
  };
  // The umask may have narrowed the mode further; 0600 is what we promise.
  if (::fchmod(file.get(), kFileMode) != 0) return abandon(systemError(target, errno));
  if (!writeAll(file.get(), bytes)) return abandon(systemError(target, errno));
  if (!file.close()) return abandon(systemError(target, errno));
  // Both names are resolved in the same opened folder, and the rename replaces the target in one
  // step.
  if (::renameat(folder.get(), temporary.c_str(), folder.get(), std::string(name).c_str()) != 0) {
    return abandon(systemError(target, errno));
  }
  return Status::success();
}

}  // namespace palvinor
