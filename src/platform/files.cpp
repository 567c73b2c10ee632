#include "platform/files.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

namespace tobrel {

namespace {

struct FdCloser {
    void operator()(const int* fd) const {
        ::close(*fd);
        delete fd;
    }
};

constexpr std::size_t MAX_RESOURCE_BYTES = 16u << 20;

}  // namespace

std::optional<std::string> readFile(const std::string& path, std::size_t maxBytes) {
    // Opened without waiting (a pipe in the file's place would hold the open until a writer
    // comes), then checked on what was opened: a writer may rename another file over the name
    // at any moment, and the name's size may then be that of the other file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    const std::unique_ptr<int, FdCloser> closer(new int(fd));
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    const auto size = static_cast<std::size_t>(info.st_size);
    if (size > maxBytes) return std::nullopt;
    std::string text(size, '\0');
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, text.data() + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        done += static_cast<std::size_t>(n);
    }
    return text;
}

namespace {

// Temporaries are named after the file, then ".new-" and six letters of mkstemp's choosing;
// a plain ".new" is what earlier versions used.
constexpr const char* TEMP_SUFFIX = ".new";
// No write takes this long: a temporary this old was left by a writer that was killed.
constexpr auto STALE_AFTER = std::chrono::minutes(1);

WriteResult failed(const std::string& what, int error) {
    return {what + ": " + std::error_code(error, std::generic_category()).message()};
}

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Flushes the folder itself, so that the rename survives a power cut.
bool syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

void removeStaleTemporaries(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    const std::string prefix = file.filename().string() + TEMP_SUFFIX;
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0 || !it->is_regular_file(ec)) continue;
        const auto written = fs::last_write_time(it->path(), ec);
        if (!ec && now - written > STALE_AFTER) fs::remove(it->path(), ec);
    }
}

}  // namespace

WriteResult replaceFile(const std::string& path, const std::string& text) {
    std::string temp = path + TEMP_SUFFIX + "-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return failed("cannot create a new file beside " + path, errno);
    // On the disk before it takes the file's name: a power cut never leaves a name on a
    // file whose content is not there yet.
    bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    int error = written ? 0 : errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(temp.c_str());
        return failed("cannot write " + temp, error);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = errno;
        ::unlink(temp.c_str());
        return failed("cannot rename " + temp + " to " + path, error);
    }
    const std::filesystem::path file(path);
    if (!syncFolder(file.parent_path())) return failed("cannot flush the folder of " + path, errno);
    removeStaleTemporaries(file);
    return {};
}

WriteResult renameFile(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return failed("cannot rename " + from + " to " + to, errno);
    if (!syncFolder(std::filesystem::path(to).parent_path()))
        return failed("cannot flush the folder of " + to, errno);
    return {};
}

namespace {

class FlockedFolder : public FolderLock {
public:
    explicit FlockedFolder(int fd) : m_fd(fd) {}
    ~FlockedFolder() override { ::close(m_fd); }
    FlockedFolder(const FlockedFolder&) = delete;
    FlockedFolder& operator=(const FlockedFolder&) = delete;

private:
    int m_fd;
};

}  // namespace

std::unique_ptr<FolderLock> lockFolderOf(const std::string& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(fd);
            return nullptr;
        }
    }
    return std::make_unique<FlockedFolder>(fd);
}

WriteResult appendFile(const std::string& path, const std::string& text) {
    const bool existed = ::access(path.c_str(), F_OK) == 0;
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return failed("cannot open " + path, errno);
    bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    int error = written ? 0 : errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) return failed("cannot append to " + path, error);
    if (!existed && !syncFolder(std::filesystem::path(path).parent_path()))
        return failed("cannot flush the folder of " + path, errno);
    return {};
}

std::optional<std::string> readTextResource(const std::string& folder, const std::string& path) {
    for (const char* extension : {".xml", ".txt"}) {
        if (auto text = readFile(folder + "/" + path + extension, MAX_RESOURCE_BYTES)) return text;
    }
    return std::nullopt;
}

}  // namespace tobrel
