#pragma once
// A display for the window tests and benchmarks: the one we have, or an
// Xvfb of our own, stopped by stop() or at the end. It needs no test
// framework, so the benchmarks use it too.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace support {

class XServer {
public:
    XServer() = default;
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer() { stop(); }

    // Empty when a display is there; else why there is none. `screen` is
    // Xvfb's, e.g. "1920x1080x24".
    const std::string& start(const char* screen) {
        why_.clear();
        const char* d = std::getenv("DISPLAY");
        if (d && *d) return why_;
        int fds[2];
        if (pipe(fds) != 0) return why_ = "no DISPLAY, and no pipe to start Xvfb";
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            int devnull = ::open("/dev/null", O_WRONLY);
            if (devnull >= 0) {
                dup2(devnull, 1);
                dup2(devnull, 2);
            }
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp", "-noreset",
                   (char*)nullptr);
            _exit(127);
        }
        close(fds[1]);
        // Xvfb writes the display number it took once it is ready.
        std::string num;
        pollfd p{fds[0], POLLIN, 0};
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (pid_ > 0 && std::chrono::steady_clock::now() < until && num.find('\n') == std::string::npos) {
            if (poll(&p, 1, 200) > 0) {
                char buf[16];
                ssize_t n = read(fds[0], buf, sizeof buf);
                if (n <= 0) break;
                num.append(buf, size_t(n));
            }
        }
        close(fds[0]);
        while (!num.empty() && (num.back() == '\n' || num.back() == '\r')) num.pop_back();
        if (pid_ < 0 || num.empty()) {
            stop();
            return why_ = "no DISPLAY and Xvfb could not be started";
        }
        setenv("DISPLAY", (":" + num).c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        started_ = true;
        return why_;
    }

    const std::string& why() const { return why_; }

    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int st;
            waitpid(pid_, &st, 0);
        }
        pid_ = -1;
        if (started_) unsetenv("DISPLAY");
        started_ = false;
    }

private:
    std::string why_;
    pid_t pid_ = -1;
    bool started_ = false;
};

} // namespace support
