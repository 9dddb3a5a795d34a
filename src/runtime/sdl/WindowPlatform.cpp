#include "runtime/sdl/WindowPlatform.hpp"

#include <SDL.h>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace rt::sdl {

void WindowPlatform::openLink(const std::string& url) {
    Platform::openLink(url);
#if defined(__ANDROID__)
    SDL_OpenURL(url.c_str());
#else
    // The link is one argument of the opener, never a shell's input.
    std::vector<char*> argv{const_cast<char*>(opener_.c_str()), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = fork();
    if (pid < 0) return;
    if (pid == 0) {
        // A grandchild runs the opener so that nobody has to wait for it.
        pid_t g = fork();
        if (g == 0) {
            setsid();
            execvp(argv[0], argv.data());
            _exit(127);
        }
        _exit(g < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
#endif
}

void WindowPlatform::setKeepAwake(bool on) {
    Platform::setKeepAwake(on);
    apply();
}

void WindowPlatform::requestOrientation(const std::string& o) {
    Platform::requestOrientation(o);
    // A desktop window has no orientation; a device takes the hint when
    // its window is made.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
}

void WindowPlatform::adopt(const Platform& before) {
    links = before.links;
    keepAwake = before.keepAwake;
    orientation = before.orientation;
    exited = before.exited;
}

bool WindowPlatform::screensaverEnabled() { return SDL_IsScreenSaverEnabled() == SDL_TRUE; }

void WindowPlatform::apply() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (keepAwake && !allowScreensaver_) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

} // namespace rt::sdl
