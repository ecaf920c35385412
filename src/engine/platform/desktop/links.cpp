#include "engine/platform/links.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace engine::platform {

Status OpenLink(const std::string& url) {
    // posix_spawnp with an argument vector: the address never meets a shell.
    std::string program = "xdg-open";
    std::string arg = url;
    std::vector<char*> argv = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ); rc != 0) {
        return Status::Fail(std::string("cannot run xdg-open: ") + std::strerror(rc));
    }
    // xdg-open hands over to the browser and exits; it is reaped without holding up the frame.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return Status::Ok();
}

}  // namespace engine::platform
