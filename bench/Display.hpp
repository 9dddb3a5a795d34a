#pragma once
// A display for the window benchmarks: the one we have, or an Xvfb of our
// own started for the run (killed at exit).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace bench {

class Display {
public:
    // Empty when a display is there; else why there is none.
    static const std::string& ensure() {
        static Display d;
        return d.why_;
    }
    ~Display() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int st;
            waitpid(pid_, &st, 0);
        }
    }

private:
    std::string why_;
    pid_t pid_ = -1;

    Display() {
        const char* d = std::getenv("DISPLAY");
        if (d && *d) return;
        int fds[2];
        if (pipe(fds) != 0) {
            why_ = "no DISPLAY and no pipe";
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            int devnull = ::open("/dev/null", O_WRONLY);
            if (devnull >= 0) {
                dup2(devnull, 1);
                dup2(devnull, 2);
            }
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                   "-noreset", (char*)nullptr);
            _exit(127);
        }
        close(fds[1]);
        std::string num;
        pollfd p{fds[0], POLLIN, 0};
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < until && num.find('\n') == std::string::npos) {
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
            why_ = "no DISPLAY and Xvfb could not be started";
            return;
        }
        setenv("DISPLAY", (":" + num).c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
};

} // namespace bench
